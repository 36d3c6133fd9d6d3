/*
 * Keeps the state of a form that links a drive parameter, as plain control records, and moves it
 * on with each user action. Choosing a product fills the groups, a change of group fills the tree,
 * and a tree node sets the number, its register address, the access and the value panels. For an
 * edited link FormShow runs the same chain and then puts the stored fields back. CheckChoice tells
 * what is still lacking, and GetConstValue reads the constant from the panels.
 */
#include "quickkey/TQuickKeyLogic.h"

using namespace TQuickKeyConv;

namespace {
bool In(const QString& s, std::initializer_list<const char*> l)
{
    for (const char* x : l)
        if (s == QLatin1String(x))
            return true;
    return false;
}
QString ItemText(const TCtlState& c) { return c.Index >= 0 && c.Index < c.Items.size() ? c.Items[c.Index] : QString(); }
}

// FFiles is built from FEnv, not from env, which has been moved from by then; this needs FEnv
// declared ahead of FFiles. GroupBox1 stays disabled until Conn_ProdChange sees a product.
TQuickKeyLogic::TQuickKeyLogic(TQuickKeyEnv env) : FEnv(std::move(env)), FFiles(FEnv.AppDir, FEnv.LangIndex)
{
    for (TCtlState* c : {&GroupBox5, &GroupBox4, &Bit_BtnType, &gbValueSet, &cxGroupBox3, &gb_Input, &gb_Valset,
                         &cxGroupBox1, &cxGroupBox6, &cxGroupBox9, &cxGroupBox10})
        c->Visible = false;
    QKRead.Checked = true;
    GroupBox1.Enabled = false;
    ComAddr_Txt.Text = QStringLiteral("1");
    ComboBoxHMICom.SetItems({QStringLiteral("COM1"), QStringLiteral("COM2")});
    // Texts from the language file: the lists only need their counts.
    CB_QKBit_BtnType.Count = 3;
    ComboBox1.Count = 4;
    ComboBox2.Count = 4;
    Bin_Value.ReadOnly = Hex_Value.ReadOnly = true;
}

// The list points at the members themselves, so it holds only as long as this object lives and
// stays in place.
TCtlList TQuickKeyLogic::Controls()
{
    TCtlList l{{"Conn_Prod", &Conn_Prod},       {"ComAddr_Txt", &ComAddr_Txt},   {"ComboBoxHMICom", &ComboBoxHMICom},
               {"CBParamGup", &CBParamGup},     {"GroupBox1", &GroupBox1},       {"QKRead", &QKRead},
               {"QKWrite", &QKWrite},           {"GroupBox5", &GroupBox5},       {"Label9", &Label9},
               {"ComboBox3", &ComboBox3},       {"GroupBox4", &GroupBox4},       {"ComboBox1", &ComboBox1},
               {"ComboBox2", &ComboBox2},       {"Bit_BtnType", &Bit_BtnType},   {"CB_QKBit_BtnType", &CB_QKBit_BtnType},
               {"Label11", &Label11},           {"ComboBox4", &ComboBox4},       {"gbValueSet", &gbValueSet},
               {"Bin_Value", &Bin_Value},       {"Hex_Value", &Hex_Value},       {"cxGroupBox3", &cxGroupBox3},
               {"cxComboBox1", &cxComboBox1},   {"gb_Input", &gb_Input},         {"gb_Valset", &gb_Valset},
               {"cxGroupBox1", &cxGroupBox1},   {"cxComboBox2", &cxComboBox2},   {"cxComboBox3", &cxComboBox3},
               {"cxComboBox4", &cxComboBox4},   {"cxComboBox5", &cxComboBox5},   {"cxGroupBox6", &cxGroupBox6},
               {"cxComboBox6", &cxComboBox6},   {"cxComboBox7", &cxComboBox7},   {"cxComboBox8", &cxComboBox8},
               {"cxGroupBox9", &cxGroupBox9},   {"cxComboBox9", &cxComboBox9},   {"cxComboBox10", &cxComboBox10},
               {"cxGroupBox10", &cxGroupBox10}, {"cxTextEdit1", &cxTextEdit1},   {"cxComboBox11", &cxComboBox11},
               {"TreeView1", &TreeView1}};
    for (int k = 0; k < 16; ++k)
        l.emplace_back(CellNames[k], &TntShape[size_t(k)]);
    return l;
}

// The file reader is replaced because it was made for the former language. LangCode stays until
// SetLangCode next runs, and an index outside 0 to 2 leaves it unchanged there.
void TQuickKeyLogic::SetLangIndex(int langIndex)
{
    FEnv.LangIndex = langIndex;
    FFiles = TDriveFiles(FEnv.AppDir, langIndex);
}

void TQuickKeyLogic::SetLangCode()
{
    if (FEnv.LangIndex >= 0 && FEnv.LangIndex <= 2)
        LangCode = TDriveFiles::LangCode(FEnv.LangIndex);
}

void TQuickKeyLogic::Status(const QString& text)
{
    StatusText = text;
    if (FEnv.Status)
        FEnv.Status(text);
}

QString TQuickKeyLogic::Prod() const { return ItemText(Conn_Prod); }
QString TQuickKeyLogic::GroupText() const { return ItemText(CBParamGup); }

QString TQuickKeyLogic::GetProdName(int pos) const
{
    return TDriveFiles::ProdName(Files().Table(TDriveFiles::TFile::ProdList).Lines, pos);
}

// Converts by the stored ProdIndex but looks the detail up by the name chosen in Conn_Prod, so the
// two must agree. On success ObjAddrText changes from the text with its lead sign to four bare
// digits, so set it afresh before another call. On failure it stays as it was and the result is
// empty.
QString TQuickKeyLogic::AddrToParamKind()
{
    const auto key = AddrToParamKey(ObjAddrText, ProdIndex);
    if (!key)
        return {};
    ObjAddrText = key->Addr;
    const auto d = TDriveFiles::Detail(Files().Table(TDriveFiles::TFile::Details), Prod(), key->ParamNo);
    if (In(d.SubKind, {"input", "constant", "toggle"}))
        return QStringLiteral("word_") + d.SubKind;
    return d.Kind;
}

std::optional<QString> TQuickKeyLogic::ParamNoToAddr(const QString& paramNo) const
{
    return TQuickKeyConv::ParamNoToAddr(paramNo, Conn_Prod.Index);
}

TValueChoices TQuickKeyLogic::Choices() const
{
    TValueChoices c;
    c.ParamNo = Addr_Txt.Text;
    c.Prod = Prod();
    c.ProdIndex = ProdIndex;
    c.Combo1 = ComboBox1.Index;
    c.Combo2 = ComboBox2.Index;
    c.HexValue = Hex_Value.Text;
    c.Box3 = cxGroupBox3.Visible;
    c.Opt1 = cxComboBox1.Index;
    c.Box9 = cxGroupBox9.Visible;
    c.X9 = cxComboBox9.Index;
    c.Y10 = cxComboBox10.Index;
    c.Box10 = cxGroupBox10.Visible;
    c.Number = cxTextEdit1.Text;
    c.Y11 = cxComboBox11.Index;
    c.Box6 = cxGroupBox6.Visible;
    c.X6 = cxComboBox6.Index;
    c.Y7 = cxComboBox7.Index;
    c.Z8 = cxComboBox8.Index;
    c.Box1 = cxGroupBox1.Visible;
    c.X2 = cxComboBox2.Index;
    c.Y3 = cxComboBox3.Index;
    c.Z4 = cxComboBox4.Index;
    c.W5 = cxComboBox5.Index;
    c.Texts1 = {ItemText(cxComboBox2), ItemText(cxComboBox3), ItemText(cxComboBox4), ItemText(cxComboBox5)};
    return c;
}

// A missing result becomes 0 here, as for a servo product with no panel shown or a panel number
// that is not decimal.
qint64 TQuickKeyLogic::GetConstValue() const { return TQuickKeyConv::GetConstValue(Choices()).value_or(0); }

void TQuickKeyLogic::FormShow()
{
    SetLangCode();
    Conn_Prod.SetItems(TDriveFiles::ProductItems(Files().Table(TDriveFiles::TFile::ProdList).Lines));
    if (ParamText.isEmpty()) {
        Conn_Prod.Select(0);
        Conn_ProdChange();
    }
    if (NewLink) {
        ComboBoxHMICom.Select(0);
        ComAddr_Txt.Text = QStringLiteral("1");
        return;
    }
    QKRead.Checked = ReadMode == 1;
    QKWrite.Checked = !QKRead.Checked;
    ComboBoxHMICom.Select(HmiPort);
    ComAddr_Txt.Text = QString::number(Station);
    Conn_Prod.Select(ProdIndex);
    // Clears both address texts, so it has to run before the stored number is put back. The
    // address is then worked out from that number and the product selected above.
    Conn_ProdChange();
    Addr_Txt.Text = ShownParamNo(ParamText, Prod(), ProdIndex);
    Address_Txt.Text = ParamNoToAddr(Addr_Txt.Text).value_or(QString());
    // One reading of the detail file serves the panels and the restored choice.
    const auto detail = TDriveFiles::Detail(Files().Table(TDriveFiles::TFile::Details), Prod(), Addr_Txt.Text);
    ShowKindPanels(&detail);
    RestoreLinkChoice(detail);
    const QString p = Addr_Txt.Text;
    // Choice1 to Choice4 belong to different lists depending on the parameter and the visible
    // panel, so this has to follow ShowKindPanels.
    if (IsBitPairParam(p, Prod(), ProdIndex)) {
        ComboBox1.Select(Choice1);
        ComboBox2.Select(Choice2);
    } else if (cxGroupBox10.Visible) {
        cxTextEdit1.Text = QString::number(Choice1);
        cxComboBox11.Select(Choice2);
    } else if (cxGroupBox9.Visible) {
        cxComboBox9.Select(Choice1);
        cxComboBox10.Select(Choice2);
    } else if (cxGroupBox6.Visible) {
        cxComboBox6.Select(Choice1);
        cxComboBox7.Select(Choice2);
        cxComboBox8.Select(Choice3);
    } else if (cxGroupBox1.Visible) {
        cxComboBox2.Select(Choice1);
        cxComboBox3.Select(Choice2);
        cxComboBox4.Select(Choice3);
        cxComboBox5.Select(Choice4);
    } else if (QKWrite.Checked && IsBitToggleParam(p, Prod(), ProdIndex)) {
        Hex_Value.Text = HexValueText;
        bool ok = false;
        const uint v = HexValueText.mid(1).toUInt(&ok, 16);
        // Bin_Value must be filled first, because ShowBitCells sets the cells from that text.
        // Digits that do not convert give 0.
        Bin_Value.Text = BinText(quint16(ok ? v : 0));
        ShowBitCells();
    }
}

void TQuickKeyLogic::Conn_ProdChange()
{
    // Files installed or changed since are seen from the next product chosen.
    FFiles.Forget();
    Status(FEnv.Msg ? FEnv.Msg(422) : QString());
    GroupBox1.Enable(Conn_Prod.Index >= 0);
    Addr_Txt.Text.clear();
    Address_Txt.Text.clear();
    SetLangCode();
    const QString prod = Prod();
    if (!prod.isEmpty())
        CBParamGup.SetItems(TDriveFiles::GroupItems(Files().Table(TDriveFiles::TFile::GroupList).Lines, prod, LangCode));
    if (IsNamedProduct(prod) && CBParamGup.Index == 0)
        FillParamTree();
    const int before = CBParamGup.Index;
    CBParamGup.Select(GroupIndex);
    // The group handler is called by hand, and only when the index really moved. It clears the
    // status itself once the tree is filled, so only the other path does that here.
    if (CBParamGup.Index != before)
        CBParamGupChange();
    else
        Status(QString());
}

void TQuickKeyLogic::CBParamGupChange()
{
    Status(FEnv.Msg ? FEnv.Msg(422) : QString());
    // An edited link keeps its product, direction and button type: these four controls are enabled
    // only for a new link.
    for (TCtlState* c : {&QKWrite, &QKRead, &Conn_Prod, &CB_QKBit_BtnType})
        c->Enable(NewLink);
    SetLangCode();
    Addr_Txt.Text.clear();
    Address_Txt.Text.clear();
    if (NewLink) {
        FillParamTree();
    } else {
        FillLinkedParamTree();
        Status(QString());
    }
}

void TQuickKeyLogic::FillParamTree()
{
    Tree.clear();
    // Node numbers index the old tree, so the selection goes with it. The raised TreeVersion lets
    // a holder of earlier node numbers notice the change.
    TreeSel = -1;
    ++TreeVersion;
    Addr_Txt.Text.clear();
    Address_Txt.Text.clear();
    SetLangCode();
    Tree = TDriveFiles::ParamTree(Files().Table(TDriveFiles::TFile::Params).Lines, Prod(), GroupText());
    Status(QString());
}

void TQuickKeyLogic::TreeView1Change(int node)
{
    if (node < 0 || node >= int(Tree.size()))
        return;
    TreeSel = node;
    const bool top = Tree[size_t(node)].Parent < 0;
    Addr_Txt.Text = TDriveFiles::NodeParamNo(Tree, node, Prod());
    Address_Txt.Text = ParamNoToAddr(Addr_Txt.Text).value_or(QString());
    // One reading of the detail file serves the access and the panels.
    const auto detail = TDriveFiles::Detail(Files().Table(TDriveFiles::TFile::Details), Prod(), Addr_Txt.Text);
    SetAccessChoice(detail);
    // A top node clears the button type of a new link; CheckChoice answers -1 with 403 while
    // Bit_BtnType is visible.
    if (NewLink && top)
        CB_QKBit_BtnType.Index = -1;
    ShowKindPanels(&detail);
    if (!top)
        PickRangeLine(node);
}

void TQuickKeyLogic::QKReadClick()
{
    QKRead.Checked = true;
    QKWrite.Checked = false;
    ShowKindPanels();
}

void TQuickKeyLogic::QKWriteClick()
{
    QKWrite.Checked = true;
    QKRead.Checked = false;
    ShowKindPanels();
}

void TQuickKeyLogic::ComAddr_UDClick(int position)
{
    // The station wraps round within 0 to 255: 256 becomes 0 and -1 becomes 255.
    if (position >= 256)
        position = 0;
    else if (position < 0)
        position = 255;
    ComAddr_Txt.Text = QString::number(position);
}

// The cells are the source and both texts are rebuilt from them: cells 0 and 5 give 33, shown as
// B0000000000100001 and H21.
void TQuickKeyLogic::RecomputeBits()
{
    quint32 v = 0;
    for (int k = 0; k < 16; ++k)
        if (TntShape[size_t(k)].Checked)
            v |= 1u << k;
    Bin_Value.Text = BinText(quint16(v));
    Hex_Value.Text = HexText(quint16(v));
}

void TQuickKeyLogic::TntShape0MouseUp(int bit)
{
    if (bit < 0 || bit > 15)
        return;
    TntShape[size_t(bit)].Checked = !TntShape[size_t(bit)].Checked;
    RecomputeBits();
}

void TQuickKeyLogic::ShowBitCells()
{
    const QString t = Bin_Value.Text;
    // Index 0 is the letter B, so bit 15 stands at 1 and bit 0 at 16. The length test comes first
    // so that a short text unchecks the cells it does not reach, and an empty one clears all 16.
    for (int k = 0; k < 16; ++k)
        TntShape[size_t(k)].Checked = 16 - k < t.size() && t[16 - k] == u'1';
}

// Returns the first thing lacking, in this order, so product and number are known before the
// panels are judged. Hidden panels are passed over. A result with no message number set means the
// choice passes.
TQuickKeyRefusal TQuickKeyLogic::CheckChoice()
{
    const QString prod = Prod();
    const QString p = Addr_Txt.Text;
    auto refuse = [](int n) {
        TQuickKeyRefusal r;
        r.MsgNo = n;
        return r;
    };
    if (Conn_Prod.Index < 0)
        return refuse(401);
    if (p.isEmpty())
        return refuse(402);
    if (Bit_BtnType.Visible && CB_QKBit_BtnType.Index < 0)
        return refuse(403);
    if (Bit_BtnType.Visible && ComboBox4.Index < 0 && !IsTempName(prod))
        return refuse(415);
    if (!QKRead.Checked && !QKWrite.Checked)
        return refuse(400);
    // Both halves are needed, since GetConstValue adds the two indexes and a -1 would distort the
    // sum.
    if (GroupBox4.Visible && IsBitPairParam(p, prod) && (ComboBox1.Index < 0 || ComboBox2.Index < 0))
        return refuse(414);
    if (GroupBox5.Visible && ComboBox3.Index < 0 && !IsTempName(prod))
        return refuse(413);
    if (cxGroupBox3.Visible && cxComboBox1.Index < 0)
        return refuse(416);
    if (gbValueSet.Visible && Bin_Value.Text.isEmpty() && Hex_Value.Text.isEmpty())
        return refuse(416);
    return {};
}

void TQuickKeyLogic::SetAccessChoice(const TDriveFiles::TDetail& d)
{
    if (!NewLink)
        return;
    // The barred direction is unchecked as well as disabled, so after either branch exactly one of
    // the two is checked.
    if (d.Access == QLatin1String("R")) {
        QKWrite.Enable(false);
        QKRead.Enable(true);
        QKRead.Checked = true;
        QKWrite.Checked = false;
    } else if (d.Access == QLatin1String("W")) {
        QKWrite.Enable(true);
        QKWrite.Checked = true;
        QKRead.Checked = false;
        QKRead.Enable(false);
    } else {
        // With both directions open the marks are left alone, so the one set for the node before
        // carries over.
        QKWrite.Enable(true);
        QKRead.Enable(true);
    }
}
