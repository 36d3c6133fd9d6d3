// The menu pop-ups of the Page, System, Tools and Objects menus: which items show, which are
// enabled and which carry a check mark, by panel model and project state. The model rules
// are tables: a row names an item and the panel models (low four bits) that show it.
#include "shell/TVhmSettings.h"

#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "shell/TVhm.h"

#include <QAction>
#include <initializer_list>

namespace {
using TItem = QAction* TVhm::*;

// A set of panel models 0-15.
constexpr quint16 Models(std::initializer_list<int> models)
{
    quint16 m = 0;
    for (int i : models)
        m = quint16(m | 1u << i);
    return m;
}
constexpr quint16 AllModels = 0xFFFF;
constexpr quint16 Not(quint16 m) { return quint16(~m); }

// An item shown on the models of its set and hidden on the others.
struct TShowRow {
    TItem Item;
    quint16 ShownOn;
};

void ApplyRows(TVhm& v, std::initializer_list<TShowRow> rows, int model)
{
    for (const TShowRow& r : rows)
        if (QAction* a = v.*r.Item)
            a->setVisible(r.ShownOn >> (model & 0x0F) & 1);
}

constexpr quint16 M9 = Models({9});
constexpr quint16 M78 = Models({7, 8});

// Page menu: every page item but the function keys is the keypad model's to lack.
const std::initializer_list<TShowRow> PageRows = {
    {&TVhm::MmPgJump, Not(M9)},          {&TVhm::MmFunKeyEt, AllModels},   {&TVhm::MmBuzzerSet, Not(M9)},
    {&TVhm::MmLedSet, Not(M9)},          {&TVhm::MmPgPageWriteSet, Not(M9)}, {&TVhm::MmHide, Not(M9)},
    {&TVhm::MmMacroSet, M78},
};

// System menu.
const std::initializer_list<TShowRow> GlobalRows = {
    {&TVhm::MmParaset, Not(Models({1, 9}))}, {&TVhm::MmSysPgChgSet, Not(M9)}, {&TVhm::MmSysFunKeySet, AllModels},
    {&TVhm::MmSysBuzzerSet, Not(M9)},        {&TVhm::MmSysLedSet, Not(M9)},   {&TVhm::MmSysPowerOnSet, Not(M9)},
    {&TVhm::MmMacroSet, M78},                {&TVhm::MmRcp, M78},             {&TVhm::MmSysMarco, M78},
};

// Tools menu (the automatic save item keeps its state on the keypad model).
const std::initializer_list<TShowRow> SettingRows = {
    {&TVhm::MmHMIProto, Not(M9)},  {&TVhm::MmSelPort, Not(M9)},  {&TVhm::MmPLCSet, Not(M9)},
    {&TVhm::MmUserLevel, Not(M9)}, {&TVhm::MmBtnLabel, M78},     {&TVhm::MmKivSet, Not(Models({6, 8, 9}))},
    {&TVhm::MmKivMenuSet, Models({2, 3, 4, 5, 6})},
};

// The object items of the Objects menu.
const std::initializer_list<TItem> ObjItems = {
    &TVhm::MmStTxt, &TVhm::MmVal,   &TVhm::MmLight, &TVhm::MmBmp,      &TVhm::MmStBmp,    &TVhm::MmActBmp,
    &TVhm::MmScale, &TVhm::MmProgBar, &TVhm::MmMeter, &TVhm::MmMsg,  &TVhm::MmBtn,      &TVhm::MmRtc,
    &TVhm::MmLighter, &TVhm::MmMetrol, &TVhm::MmInputVal, &TVhm::MmGeom, &TVhm::MmPgNum, &TVhm::MmCurve,
    &TVhm::MmXY,
};
}

int SettingsKeyCount(int panelModel)
{
    const int m = panelModel & 0x0F;
    if (m == 7 || m == 8)
        return 23;
    if (m == 2 || m == 3)
        return 9;
    if (m >= 4 && m <= 6)
        return 16;
    if (m == 9)
        return 8;
    return 14;
}

void TVhm::MmPageSetClick(QObject*)
{
    const QList<QAction*> six = {MmPgJump, MmFunKeyEt, MmBuzzerSet, MmLedSet, MmPgPageWriteSet, MmHide};
    if (EditMode == 3 && !PgFormList.isEmpty()) {
        const int model = PanelModel & 0x0F;
        ApplyRows(*this, PageRows, model);
        if (HmPage)
            PgSetMenuRefresh(*HmPage);
        MmHide->setVisible(!MmEnableUD->isChecked() && model != 9);
        for (QAction* a : six)
            a->setEnabled(true);
        // Automatic page change through the parameter register leaves no room for conditions.
        if (Prj.ParaData.Addr != -1)
            MmPgJump->setEnabled(false);
    } else {
        for (QAction* a : six)
            a->setEnabled(false);
    }
}

void TVhm::MmGlobalSetClick(QObject*)
{
    const int model = PanelModel & 0x0F;
    ApplyRows(*this, GlobalRows, model);
    const int keys = SettingsKeyCount(model);
    bool keySet = false;
    for (int i = 0; i < keys && i < int(Prj.SysFunKey.size()); ++i)
        keySet = keySet || Prj.SysFunKey[size_t(i)].BtnType != TFunKeyRec::NotAssigned;
    // Macro records read from the project, or a line the editor holds.
    bool macro = Prj.SysMacroLineCount > 0;
    for (const TMarcoData& line : Prj.SysMacro)
        macro = macro || line.OpCode != 0;
    const struct {
        QAction* Item;
        bool Present;
    } marks[] = {
        {MmSysFunKeySet, keySet},
        {MmClock, Prj.ClockValSet.Addr != -1},
        {MmSysPgChgSet, !Prj.SysPgJump.empty()},
        {MmSysBuzzerSet, Prj.SysResp[0].Addr != -1},
        {MmSysLedSet, Prj.SysResp[1].Addr != -1},
        {MmSysPowerOnSet, Prj.PowerOnMacro.Addr != -1},
        {MmRcp, Prj.RcpRec && Prj.RcpRec->Addr != -1},
        {MmParaset, Prj.BlkRead.Addr != -1 || Prj.BlkWrite.Addr != -1 || Prj.ParaData.Addr != -1},
        {MmSysMarco, macro},
    };
    for (const auto& m : marks)
        ShowPresent(m.Item, m.Present);
    // The clock item needs a model with a clock.
    if (DevInfo && !DevInfo->RTC)
        MmClock->setVisible(false);
    else
        MmClock->setVisible(model != 6 && model != 9);
    MmSysPgChgSet->setEnabled(Prj.ParaData.Addr == -1);
}

void TVhm::MmSettingClick(QObject*)
{
    const int model = PanelModel & 0x0F;
    ApplyRows(*this, SettingRows, model);
    if (model != 9)
        MmAutoSave->setVisible(true);
    if (model == 0 && PlcType == 200)
        MmKivSet->setVisible(false);
    if (EditMode == 3 && HmPage)
        EditMenuRefresh(*HmPage);
    MmLangSet->setVisible(true);
    MmFlash->setVisible(false);
}

void TVhm::MmEleClick(QObject*)
{
    const int model = PanelModel & 0x0F;
    for (TItem item : ObjItems) {
        QAction* a = this->*item;
        bool on = false;
        if (EditMode == 3)
            on = a != MmPgNum;
        else if (EditMode == 1)
            on = a == MmStTxt || a == MmBmp || a == MmStBmp || a == MmGeom;
        a->setEnabled(on);
    }
    if (EditMode == 3 && model >= 2 && model <= 6 && CurveOnPage) {
        MmCurve->setEnabled(false);
        MmXY->setEnabled(false);
    }
}
