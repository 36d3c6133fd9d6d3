/*
 * Lets the user map the function keys of the current panel model to key positions of a chosen
 * target model, and hands the result over as a conversion plan. FormShow fills the target list and
 * the grid; the chosen target decides the names a row can pick, and a row starts on the position
 * with its own number. Indexes from NameCount() upward are "NULL" entries, which Plan() turns into
 * -1. The up/down keys are handled in stages: FillKeyGrid presets their rows, CheckKeyRules moves
 * rows back, and BtnOKClick refuses what still conflicts.
 */
#include "projsettings/TFrmKivMapLogic.h"

#include "KivObj/TPropComboTxt.h"
#include "devices/TDeviceInfo.h"
#include "projsettings/MachineKey.h"
#include "projsettings/TFunKeySetLogic.h"

namespace {
// Padding entry of a choice list. NameCount finds the end of the real names by comparing with this
// text, so padding and comparison must use the same constant.
const QString KivMapNull = QStringLiteral("NULL");

// The message of key name 0 of a model's key grid.
int KivMapNameBase(int model)
{
    // Only the low four bits select the family. ChoiceList uses the same message bases for its
    // targets, so a row and a choice of one family show the same names.
    switch (model & 0x0F) {
    case 0:
    case 1: return 271;
    case 2:
    case 3: return 404;
    case 7:
    case 8: return 304;
    default: return 426;
    }
}
}

TFrmKivMapLogic::TFrmKivMapLogic(TKivMapEnv env) : FEnv(std::move(env))
{
    StrGridKivMap.SetDefaultColWidth(133);
    StrGridKivMap.DefaultRowHeight = 18;
    Label1.OwnItems = true;  // the text is the logic's
}

TCtlList TFrmKivMapLogic::Controls() { return {{"CB_KivType", &CB_KivType}, {"Label1", &Label1}}; }

QString TFrmKivMapLogic::M(int n) const { return FEnv.Msg ? FEnv.Msg(n) : QString(); }

void TFrmKivMapLogic::Box(const QString& text, int msgNo)
{
    // Recorded before the callback is tested, so Notices lists the message even with no ShowText
    // set. DriverIn shows its open failure directly, and that one is not recorded.
    Notices << msgNo;
    if (FEnv.ShowText)
        FEnv.ShowText(text);
}

bool TFrmKivMapLogic::DriverIn(const char* list) const
{
    // A device model of the dialog's own: the project's machine lists stay as they are. A
    // list that is missing or unreadable offers nothing.
    TDeviceInfo dev;
    const QString rel = QStringLiteral("HMI/MachineList") + QLatin1String(list) + QStringLiteral(".hmi");
    const QString path = FEnv.DataFile ? FEnv.DataFile(rel) : rel;
    // Only a failed open is reported here; after another result the search runs over whatever keys
    // were loaded.
    if (dev.LoadMachineList(path) == TDeviceInfo::TLoadResult::OpenFailed) {
        if (FEnv.ShowText)
            FEnv.ShowText(QString::fromLatin1(TDeviceInfo::MachineListOpenFail));
        return false;
    }
    for (const QString& key : dev.MachineKeys)
        if (MachineKeyCode(key) == FEnv.PlcType)
            return true;
    return false;
}

QStringList TFrmKivMapLogic::TargetList() const
{
    QStringList l;
    auto add = [this, &l](int model) { l << Title(model); };
    // The order of the entries matters: FormShow selects the first one. Models without a case,
    // such as 6 and 8, get an empty list, and BtnOKClick then answers with MsgNoTarget.
    switch (FEnv.PanelModel & 0x0F) {
    case 0:
    case 1:
        if (DriverIn("_31_NX_K"))
            add(2);
        if (DriverIn("_31_NX3"))
            add(3);
        if (DriverIn("_31_RM_K"))
            add(4);
        if (DriverIn("_31_RM_HV"))
            add(5);
        if (DriverIn("_31Q_RM_HV"))
            add(6);
        if (DriverIn("_39")) {
            add(7);
            add(8);
        }
        break;
    case 2:
        // From model 2 only the step to model 3 depends on the driver; the other targets are
        // offered without reading a machine list.
        if (DriverIn("_31_NX_K"))
            add(3);
        for (int m : {4, 5, 6, 8})
            add(m);
        break;
    case 3:
        if (DriverIn("_31_NX_K"))
            for (int m : {2, 4, 5, 6})
                add(m);
        add(8);
        break;
    case 4:
        for (int m : {2, 3, 5, 6, 8})
            add(m);
        break;
    case 5:
        for (int m : {2, 3, 4, 6, 8})
            add(m);
        break;
    case 7: add(8); break;
    default: break;
    }
    return l;
}

int TFrmKivMapLogic::TargetModel() const
{
    // An empty list or a cleared selection gives -1, which ChoiceList and BtnOKClick both handle.
    if (CB_KivType.Index < 0 || CB_KivType.Index >= CB_KivType.Items.size())
        return -1;
    const QString& name = CB_KivType.Items[CB_KivType.Index];
    // The list holds only titles, so the number is found by building the titles again and
    // comparing. Should two models share a title, the lower number wins.
    for (int m = 0; m < 16; ++m)
        if (!KivMapConvert::ModelName(m).isEmpty() && Title(m) == name)
            return m;
    return KivMapConvert::ModelIndex(name);
}

QString TFrmKivMapLogic::Title(int panelModel) const
{
    // TargetList writes these titles and TargetModel compares against them, so both must go
    // through this method or a chosen entry would not be recognised.
    const QString own = FEnv.ModelTitle ? FEnv.ModelTitle(panelModel) : QString();
    return own.isEmpty() ? KivMapConvert::ModelName(panelModel) : own;
}

QStringList TFrmKivMapLogic::Names(int from, int count, int skip) const
{
    QStringList l;
    // The skip value is an offset from the first message, not a message number; the default -1
    // matches no offset.
    for (int i = 0; i < count; ++i)
        if (i != skip)
            l << M(from + i);
    return l;
}

QStringList TFrmKivMapLogic::ChoiceList() const
{
    const int src = FEnv.PanelModel & 0x0F;
    QStringList l;
    switch (TargetModel()) {
    case 2:
    case 3: l = Names(404, 9); break;
    case 4:
    case 5: l = Names(426, 16); break;
    // Skipping offset 14 yields messages 426 to 439 and then 441, which is 15 names, as many as
    // the other branch gives.
    case 6: l = src == 4 || src == 5 ? Names(455, 15) : Names(426, 16, 14); break;
    default: l = Names(304, 23); break;  // no target chosen reads as the large models
    }
    // Pads to one entry per row, so that a row's own number is a valid index. With 9 names and 16
    // rows, indexes 9 to 15 are "NULL"; a list already longer than the rows gets no padding.
    while (l.size() < RowCount())
        l << KivMapNull;
    return l;
}

int TFrmKivMapLogic::NameCount() const
{
    const QStringList l = ChoiceList();
    int n = int(l.size());
    // Counts back from the end, so the result is also the index of the first "NULL" entry when
    // there is one.
    while (n > 0 && l[n - 1] == KivMapNull)
        --n;
    return n;
}

void TFrmKivMapLogic::FormShow()
{
    CB_KivType.SetItems(TargetList());
    CB_KivType.Select(0);
    FillKeyGrid();
    StrGridKivMap.Row = 0;
    StrGridKivMap.Col = 1;
}

void TFrmKivMapLogic::CB_KivTypeChange() { FillKeyGrid(); }

void TFrmKivMapLogic::FillKeyGrid()
{
    const int rows = RowCount();
    const QStringList choices = ChoiceList();
    // The row captions come from the source model, while the choices come from the target.
    const int base = KivMapNameBase(FEnv.PanelModel);
    StrGridKivMap.SetPropType(0);
    StrGridKivMap.SetVisiblePropType(0);
    for (int i = 0; i < rows; ++i) {
        auto item = std::make_unique<TPropComboTxt>();
        item->MsgBase = -1;
        item->WideName = M(base + i);
        item->List = choices;
        item->ItemIndex = i;
        item->ChoiceCount = rows;
        item->SetText(choices.value(i));
        item->SetVisible(true);
        item->Parent = nullptr;
        StrGridKivMap.Items.push_back(std::move(item));
    }
    // Runs after the loop because SetRow needs the row's item to exist. NameCount() is the first
    // "NULL" entry: with 16 names and 23 rows, the row moves to index 16.
    for (int row : UpDownRows())
        SetRow(row, NameCount());
    StrGridKivMap.GridInitial();
    ShowDropped();
}

QList<int> TFrmKivMapLogic::UpDownRows() const
{
    QList<int> rows;
    if (FEnv.EnableUD)
        return rows;
    const auto [su, sd] = TFunKeyModel::UpDownKeys(FEnv.PanelModel);
    const auto [tu, td] = TFunKeyModel::UpDownKeys(TargetModel());
    // The source's own up/down keys are left out, since they may stay on such a position. The two
    // limits drop positions that have no row or no name.
    for (int i : {tu, td})
        if (i != su && i != sd && i < RowCount() && i < NameCount())
            rows << i;
    return rows;
}

void TFrmKivMapLogic::ShowDropped()
{
    // The rows of the up/down keys still on "NULL", and what is bound to their keys.
    const int base = KivMapNameBase(FEnv.PanelModel);
    QStringList keys, objs;
    for (int row : UpDownRows()) {
        // A row that has since been given a real position loses nothing and is not reported.
        if (Choice(row) < NameCount())
            continue;
        keys << M(base + row);
        if (FEnv.BoundTo)
            objs << FEnv.BoundTo(row);
    }
    Label1.Text.clear();
    if (!keys.isEmpty()) {
        Label1.Text = M(MsgUpDownDropped).arg(keys.join(QStringLiteral(", ")), CB_KivType.Items.value(CB_KivType.Index));
        // A long list is cut, so that the grid keeps its room.
        constexpr int MaxNamed = 8;
        // Nine bound objects, for example, become eight names and an ellipsis.
        if (objs.size() > MaxNamed) {
            objs.resize(MaxNamed);
            objs << QStringLiteral("…");
        }
        if (!objs.isEmpty())
            Label1.Text += u'\n' + M(MsgBoundDropped).arg(objs.join(QStringLiteral("; ")));
    }
    Label1.Visible = !Label1.Text.isEmpty();
}

TPropComboTxt* TFrmKivMapLogic::RowItem(int row) const
{
    if (row < 0 || row >= int(StrGridKivMap.Items.size()))
        return nullptr;
    // Gives null for an item of another type as well, so callers test the result or first make
    // sure that Choice is not negative.
    return dynamic_cast<TPropComboTxt*>(StrGridKivMap.Items[size_t(row)].get());
}

int TFrmKivMapLogic::Choice(int row) const
{
    const TPropComboTxt* item = RowItem(row);
    return item ? item->ItemIndex : -1;
}

void TFrmKivMapLogic::SetRow(int row, int pos)
{
    TPropComboTxt* item = RowItem(row);
    // A position outside the row's list leaves the row as it was, so callers may pass one without
    // testing it first.
    if (!item || pos < 0 || pos >= item->List.size())
        return;
    item->ItemIndex = pos;
    item->SetText(item->List[pos]);
}

void TFrmKivMapLogic::SetChoice(int row, int index)
{
    // Takes the pick without applying the up/down rules; those are in CheckKeyRules.
    SetRow(row, index);
    ShowDropped();
    StrGridKivMap.Invalidate();
}

void TFrmKivMapLogic::CheckKeyRules()
{
    if (FEnv.EnableUD)
        return;
    // The source's up/down keys stay where they are.
    const auto [su, sd] = TFunKeyModel::UpDownKeys(FEnv.PanelModel);
    // One moved key resets both, with a single message.
    if (Choice(su) != su || Choice(sd) != sd) {
        Box(M(MsgUpDown), MsgUpDown);
        SetRow(su, su);
        SetRow(sd, sd);
    }
    // No other key moves onto the target's up/down keys.
    const auto [tu, td] = TFunKeyModel::UpDownKeys(TargetModel());
    for (int i = 0; i < RowCount(); ++i) {
        const int c = Choice(i);
        // A row on its own number is not touched here, even if that is an up/down position;
        // BtnOKClick refuses that case. If the target's up key is 8 and row 3 picked 8, row 3 goes
        // back to 3.
        if ((c == tu || c == td) && c != i) {
            Box(M(MsgUpDown), MsgUpDown);
            SetRow(i, i);
        }
    }
    ShowDropped();
    StrGridKivMap.Invalidate();
}

KivMapConvert::TPlan TFrmKivMapLogic::Plan() const
{
    KivMapConvert::TPlan plan;
    plan.SrcModel = FEnv.PanelModel & 0x0F;
    plan.DstModel = TargetModel();
    const int names = NameCount();
    for (int i = 0; i < RowCount(); ++i) {
        const int c = Choice(i);
        // Both a missing item and a "NULL" entry become -1, so the plan holds no index without a
        // key name behind it.
        plan.Choice.push_back(c >= 0 && c < names ? c : -1);
    }
    return plan;
}

bool TFrmKivMapLogic::BtnOKClick()
{
    if (TargetModel() < 0) {
        Box(M(MsgNoTarget), MsgNoTarget);
        return false;
    }
    if (!FEnv.EnableUD) {
        // A key left on a position that is the target's up or down key would be lost to
        // the panel's own use of it; the source's up/down keys may stay there.
        // Each such row is named with the position it is on, and the way out is said.
        const auto src = TFunKeyModel::UpDownKeys(FEnv.PanelModel);
        const auto [tu, td] = TFunKeyModel::UpDownKeys(TargetModel());
        const QStringList list = ChoiceList();
        QStringList rows;
        for (int i = 0; i < RowCount(); ++i) {
            const int c = Choice(i);
            // Unlike CheckKeyRules, this also catches a row that sits on its own number, and it
            // changes no row: the user has to choose.
            if ((c == tu || c == td) && i != src.first && i != src.second)
                rows << M(MsgUpDownRow).arg(RowItem(i)->WideName, list.value(c));
        }
        if (!rows.isEmpty()) {
            Box(rows.join(u'\n'), MsgUpDownRow);
            return false;
        }
    }
    // Two keys on one position: the conversion could keep only one of them.
    const QStringList list = ChoiceList();
    QStringList shared;
    // Compares each pair once. Three rows on one position give three lines, for pairs 0-1, 0-2 and
    // 1-2. "NULL" may be shared, because those keys are dropped.
    for (int i = 0; i < RowCount(); ++i)
        for (int j = i + 1; j < RowCount(); ++j)
            if (const int c = Choice(i); c >= 0 && c < NameCount() && c == Choice(j))
                shared << M(MsgSharedTarget).arg(RowItem(i)->WideName, RowItem(j)->WideName, list.value(c));
    if (!shared.isEmpty()) {
        Box(shared.join(u'\n'), MsgSharedTarget);
        return false;
    }
    // Without a Convert callback the answer is false and the dialog stays open.
    return FEnv.Convert && FEnv.Convert(Plan());
}
