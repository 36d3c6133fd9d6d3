// The picker's value-kind panels, the setting-range clicks and the edit-link tree.
#include "quickkey/TQuickKeyLogic.h"

using namespace TQuickKeyConv;

namespace {
bool IsKJU(const QString& prod)
{
    return prod == QLatin1String("QMX-K") || prod == QLatin1String("QMX-J") || prod == QLatin1String("QMX-U");
}
// These two products have the 09-06 range in two parts, which PickRangeLine finds by fixed node
// numbers.
bool IsJU(const QString& prod) { return prod == QLatin1String("QMX-J") || prod == QLatin1String("QMX-U"); }
// Drops the choice together with the list, so an index from an earlier parameter is not taken for
// an item of the next one.
void Clear(TCtlState& c)
{
    c.Index = -1;
    c.SetItems({});
}
// Selects an item; an index beyond the list leaves the choice as it was.
void Pick(TCtlState& c, int i)
{
    if (i >= 0 && i < c.Count)
        c.Index = i;
}
}

// Decides which panels show from the parameter's kind and sub-kind, the read or write choice and
// the product, and refills their lists from the drive files. PickRangeLine and RestoreLinkChoice
// go by the visibility set here, so this has to run before them whenever the parameter or the
// direction changes.
void TQuickKeyLogic::ShowKindPanels(const TDriveFiles::TDetail* known)
{
    const QString prod = Prod();
    const QString p = Addr_Txt.Text;
    // A detail passed in must belong to the parameter now in Addr_Txt, because the lists below are
    // looked up by that text and not by the detail.
    const auto detail = known ? *known : TDriveFiles::Detail(Files().Table(TDriveFiles::TFile::Details), prod, p);
    const QString kind = detail.Kind;
    const QString subKind = detail.SubKind;
    const bool temp = IsTempName(prod);

    // Button kind and write bit.
    if (kind == QLatin1String("Bit") && QKWrite.Checked) {
        ComboBox4.Visible = Label11.Visible = true;
        Clear(ComboBox4);
        ComboBox4.SetItems(TDriveFiles::BitList(Files().Table(TDriveFiles::TFile::Params), prod, p));
        Bit_BtnType.Visible = true;
        // A temperature controller's register is written whole: no bit to choose.
        if (temp && ComboBox4.Count > 0)
            ComboBox4.Visible = Label11.Visible = false;
    } else {
        Bit_BtnType.Visible = false;
    }

    // Two-bit fields.
    const bool bitPair = IsBitPairParam(p, prod);
    GroupBox4.Visible = bitPair;
    if (bitPair) {
        // Only a missing choice becomes item 0; one already made survives the refresh.
        if (ComboBox1.Index < 0)
            ComboBox1.Index = 0;
        if (ComboBox2.Index < 0)
            ComboBox2.Index = 0;
    }

    // Read bit.
    if (kind == QLatin1String("Bit") && QKRead.Checked) {
        ComboBox3.Visible = Label9.Visible = true;
        GroupBox5.Visible = false;
        Clear(ComboBox3);
        ComboBox3.SetItems(TDriveFiles::BitList(Files().Table(TDriveFiles::TFile::Params), prod, p));
        // A parameter without bit lines keeps the panel hidden, and PickRangeLine then does not
        // treat a click as a bit choice.
        GroupBox5.Visible = ComboBox3.Count > 0;
        // For a temperature controller only the list and its label go. The group stays visible, so
        // PickRangeLine still sends a clicked line to ComboBox3.
        if (temp && ComboBox3.Count > 0)
            ComboBox3.Visible = Label9.Visible = false;
    } else {
        GroupBox5.Visible = false;
    }

    // The bit-toggle parameters by the product's name only, as the panels are laid out.
    const bool toggle = IsBitToggleParam(p, prod);
    gbValueSet.Visible = QKWrite.Checked && toggle;

    // Option panels.
    if (bitPair || toggle) {
        cxGroupBox3.Visible = false;
    } else if (QKWrite.Checked && subKind == QLatin1String("constant")) {
        for (TCtlState* g : {&cxGroupBox3, &cxGroupBox1, &cxGroupBox6, &cxGroupBox9, &cxGroupBox10})
            g->Visible = false;
        Clear(cxComboBox1);
        const QString key = SearchKey(p, prod);
        const QString count = detail.FieldCount;
        // Only this refill's choices are kept: a flag left from an earlier parameter would
        // send the next click to another panel's lists.
        KeepXY = KeepXYZ = KeepXYZW = 0;
        // The indexes must be saved before the lists are cleared below. PickRangeLine uses them to
        // put back the fields that a click does not concern.
        if (detail.SubKind == QLatin1String("constant")) {
            if (count == QLatin1String("2")) {
                KeptIndexX = cxComboBox9.Index;
                KeptIndexY = cxComboBox10.Index;
                KeepXY = 1;
            } else if (count == QLatin1String("3")) {
                KeptIndexX = cxComboBox6.Index;
                KeptIndexY = cxComboBox7.Index;
                KeptIndexZ = cxComboBox8.Index;
                KeepXYZ = 1;
            } else if (count == QLatin1String("4")) {
                KeptIndexX = cxComboBox2.Index;
                KeptIndexY = cxComboBox3.Index;
                KeptIndexZ = cxComboBox4.Index;
                KeptIndexW = cxComboBox5.Index;
                KeepXYZW = 1;
            }
        }
        TCtlState* lists[] = {&cxComboBox2, &cxComboBox3, &cxComboBox4, &cxComboBox5, &cxComboBox6,
                              &cxComboBox7, &cxComboBox8, &cxComboBox9, &cxComboBox10, &cxComboBox11};
        for (TCtlState* l : lists)
            Clear(*l);
        // The typed number is not among the kept values, so a refill loses it.
        cxTextEdit1.Text.clear();
        const auto opts = TDriveFiles::MergeOptions(Files().Table(TDriveFiles::TFile::Merge), prod, key);
        const bool servo = IsServoName(prod);
        // Lines after a field's marker go to that field's list.
        auto distribute = [&](const std::vector<std::pair<const char*, TCtlState*>>& fields) {
            // Splits the lines into one list per field, with "on" as the field being filled. The
            // lines "(X):", a, b, "(Y):", c give X the items a and b, and Y the item c.
            QList<QStringList> items(qsizetype(fields.size()));
            int on = -1;
            for (const QString& line : opts.Lines) {
                bool marker = false;
                for (int f = 0; f < int(fields.size()); ++f)
                    if (line.contains(QLatin1String(fields[size_t(f)].first))) {
                        // A marker opens its field only when it is the next one in order. A
                        // repeated or early marker leaves the current field open, and its own line
                        // is still not stored as an option.
                        if (f == on + 1)
                            on = f;
                        marker = true;
                        break;
                    }
                // Lines ahead of the first marker belong to no field and are dropped.
                if (!marker && on >= 0)
                    items[on].append(line.trimmed());
            }
            // A field whose marker never came gets an empty list.
            for (int f = 0; f < int(fields.size()); ++f)
                fields[size_t(f)].second->SetItems(items[f]);
        };
        // Without fields to split, all lines go to the one list in file order, so a line's place
        // under the parameter is also its item number.
        if (!servo || count == QLatin1String("1")) {
            QStringList items;
            for (const QString& line : opts.Lines)
                items.append(line.trimmed());
            cxComboBox1.SetItems(items);
            // A parameter with no entry in the options file keeps its panel hidden.
            cxGroupBox3.Visible = opts.Found;
        } else if (count == QLatin1String("2")) {
            // These two parameters take X as a typed number. Their Y lines go to the number
            // panel's list; the X lines still fill cxComboBox9, whose own panel stays hidden.
            const bool number = p == QLatin1String("P1-46") || p == QLatin1String("P2-48");
            distribute({{"(X):", &cxComboBox9}, {"(Y):", number ? &cxComboBox11 : &cxComboBox10}});
            (number ? cxGroupBox10 : cxGroupBox9).Visible = opts.Found;
        } else if (count == QLatin1String("3")) {
            distribute({{"(X):", &cxComboBox6}, {"(Y):", &cxComboBox7}, {"(Z):", &cxComboBox8}});
            cxGroupBox6.Visible = opts.Found;
        } else if (count == QLatin1String("4")) {
            distribute({{"(X):", &cxComboBox2}, {"(Y):", &cxComboBox3}, {"(Z):", &cxComboBox4}, {"(W):", &cxComboBox5}});
            cxGroupBox1.Visible = opts.Found;
        }
    } else {
        for (TCtlState* g : {&cxGroupBox3, &cxGroupBox1, &cxGroupBox6, &cxGroupBox9, &cxGroupBox10})
            g->Visible = false;
    }

    // Parameter 20-00 is left out for products other than the three IsKJU names.
    gb_Valset.Visible = QKRead.Checked && kind == QLatin1String("Word") && (p != QLatin1String("20-00") || IsKJU(prod));
    gb_Input.Visible = subKind == QLatin1String("input") && QKWrite.Checked;
}

// Turns a click on a line of the tree into a choice in the matching list. The parameters with
// fixed positions come first, then the visible panel decides. A node outside the tree, or one
// without a parent, changes nothing.
void TQuickKeyLogic::PickRangeLine(int node)
{
    if (node < 0 || node >= int(Tree.size()) || Tree[size_t(node)].Parent < 0)
        return;
    const QString prod = Prod();
    const QString p = Addr_Txt.Text;
    const int pos = node;
    // The nodes lie in one flat array with a parameter's lines after it, so offset 1 is the line
    // right below the parent.
    const int offset = node - Tree[size_t(node)].Parent;
    if (p == QLatin1String("20-00")) {
        // With the parent at node 0, nodes 2 to 7 give items 0 to 5 of the first list and nodes 8
        // to 11 items 0 to 3 of the second; node 9 picks item 1 there.
        if (pos >= 2 && pos <= 7)
            Pick(ComboBox1, offset - 2);
        else if (pos >= 8 && pos <= 11)
            Pick(ComboBox2, offset - 8);
        return;
    }
    if (p == QLatin1String("09-06") && IsJU(prod)) {
        // The same split at other positions: with the parent at node 0, node 30 picks item 1 of
        // the first list and node 37 item 2 of the second.
        if (pos >= 29 && pos <= 34)
            Pick(ComboBox1, offset - 29);
        else if (pos >= 35 && pos <= 37)
            Pick(ComboBox2, offset - 35);
        return;
    }
    if (Bit_BtnType.Visible) {
        Pick(ComboBox4, offset - 1);
        return;
    }
    if (GroupBox5.Visible) {
        Pick(ComboBox3, offset - 1);
        return;
    }
    if (IsBitToggleParam(p, prod, ProdIndex)) {
        // Offset 1 has no cell; offset 2 toggles bit 0 and offset 17 bit 15.
        if (offset >= 2 && offset <= 17)
            TntShape[size_t(offset - 2)].Checked = !TntShape[size_t(offset - 2)].Checked;
        RecomputeBits();
        return;
    }
    if (QKWrite.Checked && (cxGroupBox1.Visible || cxGroupBox6.Visible || cxGroupBox9.Visible || cxGroupBox10.Visible)) {
        static const char* const marks[] = {"(X)", "(Y)", "(Z)", "(W)"};
        auto marked = [](const QString& t) {
            for (const char* m : marks)
                if (t.contains(QLatin1String(m)))
                    return true;
            return false;
        };
        // A marker line is only a heading, so clicking it chooses nothing.
        if (marked(Tree[size_t(node)].Text))
            return;
        // Walks up to the nearest marker, which tells the field the clicked line belongs to.
        int m = node - 1;
        while (m >= 0 && !marked(Tree[size_t(m)].Text))
            --m;
        if (m < 0)
            return;
        // Counts from the marker: with "(Y)" at node 9, a click on node 12 gives n = 3 and so item
        // 2, the third line that distribute put into that list.
        const int n = node - m;
        const QString mt = Tree[size_t(m)].Text;
        int field = -1;
        for (int f = 0; f < 4 && field < 0; ++f)
            if (mt.contains(QLatin1Char("XYZW"[f])))
                field = f;
        const int kept[] = {KeptIndexX, KeptIndexY, KeptIndexZ, KeptIndexW};
        // Sets the clicked field and puts the others back to their saved items. With 1, 0, 2 saved
        // for X, Y, Z, a click on the third Y line gives 1, 2, 2. A saved -1 leaves its list
        // unchosen.
        auto apply = [&](std::initializer_list<TCtlState*> lists) {
            int f = 0;
            for (TCtlState* l : lists) {
                if (f == field)
                    Pick(*l, n - 1);
                else if (kept[f] >= 0)
                    Pick(*l, kept[f]);
                ++f;
            }
        };
        if (KeepXY) {
            // The number panel's option list takes the Y lines; its X is typed.
            if (cxGroupBox10.Visible) {
                if (field == 1)
                    Pick(cxComboBox11, n - 1);
            } else {
                apply({&cxComboBox9, &cxComboBox10});
            }
            // The flag serves one click. The next one picks a field again only after
            // ShowKindPanels has saved the indexes anew.
            KeepXY = 0;
        } else if (KeepXYZ) {
            apply({&cxComboBox6, &cxComboBox7, &cxComboBox8});
            KeepXYZ = 0;
        } else if (KeepXYZW) {
            apply({&cxComboBox2, &cxComboBox3, &cxComboBox4, &cxComboBox5});
            KeepXYZW = 0;
        }
        return;
    }
    if (QKWrite.Checked)
        Pick(cxComboBox1, offset - 1);
}

void TQuickKeyLogic::FillLinkedParamTree()
{
    // Direction, product and group are locked, because the tree built below holds the stored
    // link's parameter.
    for (TCtlState* c : {&QKWrite, &QKRead, &Conn_Prod, &CBParamGup})
        c->Enable(false);
    SetLangCode();
    AddrToParamKind();
    Bit_BtnType.Visible = false;
    Tree = TDriveFiles::LinkedParamTree(Files().Table(TDriveFiles::TFile::Merge).Lines, Prod(), GroupText(), ParamText,
                                        ParamNodeNo);
    // The old selection is an index into the tree just replaced, so it is dropped before the
    // version tells of the change.
    TreeSel = -1;
    ++TreeVersion;
}

// Runs the same handler as a user's click. A node computed from stored indexes that falls outside
// the tree is ignored.
void TQuickKeyLogic::SelectNode(int node)
{
    if (node >= 0 && node < int(Tree.size()))
        TreeView1Change(node);
}

// Needs the linked tree and the panels in place, since it reads both. ParamNodeNo - 1 is the
// parameter's own node, and ParamNodeNo + i is line i below it, counted from 0.
void TQuickKeyLogic::RestoreLinkChoice(const TDriveFiles::TDetail& detail)
{
    const QString p = Addr_Txt.Text;
    const int param = ParamNodeNo - 1;
    const bool temp = IsTempPos(ProdIndex);
    const bool word = detail.Kind == QLatin1String("Word");
    const bool bit = detail.Kind == QLatin1String("Bit");
    // The stored link knows its product by position.
    if (IsBitPairParam(p, QString(), ProdIndex) || IsBitToggleParam(p, QString(), ProdIndex) ||
        cxGroupBox1.Visible || cxGroupBox6.Visible || cxGroupBox9.Visible || cxGroupBox10.Visible) {
        // Several fields or bits make up these choices, so no single line stands for them and the
        // parameter itself is selected.
        SelectNode(param);
    } else if (QKWrite.Checked && word && detail.SubKind == QLatin1String("constant")) {
        SelectNode(ParamNodeNo + int(OptionIndex));
    } else if (QKWrite.Checked && word && detail.SubKind == QLatin1String("input")) {
        SelectNode(param);
    } else if (QKRead.Checked && bit) {
        // With ParamNodeNo 1 and ReadBitIndex 3 this selects node 4. The bit is picked after that,
        // so the stored choice stands whatever the selection's handler did to the list.
        SelectNode(temp ? param : ParamNodeNo + ReadBitIndex);
        Pick(ComboBox3, ReadBitIndex);
    } else if (QKWrite.Checked && bit) {
        SelectNode(temp ? param : ParamNodeNo + WriteBitIndex);
        Pick(CB_QKBit_BtnType, BtnKindIndex);
        Pick(ComboBox4, WriteBitIndex);
    } else if (QKRead.Checked && word) {
        SelectNode(param);
        Pick(cxComboBox1, int(OptionIndex));
    }
}
