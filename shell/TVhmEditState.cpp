// The command state a page window brings in line with its selection, clipboard and undo
// lists: the edit menu, the page-setting marks, the state, font and text boxes and the
// status bar.
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"

#include "KivObj/KivObj.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TInspectorSeam.h"
#include "platform/ui/TUpDown.h"
#include "shell/TEditRules.h"
#include "shell/TStatusPanelBar.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionFrame>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {
// What the clipboard holds, kept until it says it changed or the user comes back from
// another program: under X each look is a round trip to the display server (who owns the
// clipboard, then what it holds), and the commands look at every click and page choice.
struct TClipboardFormats {
    QHash<QString, bool> Known;

    TClipboardFormats()
    {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] { Known.clear(); });
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                Known.clear();
        });
    }
    bool Holds(const QString& format)
    {
        const auto known = Known.constFind(format);
        if (known != Known.cend())
            return *known;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return Known[format] = data && data->hasFormat(format);
    }
};
}

namespace {
// What the controls of each group of tool bar controls (state, font, text) show, as far as
// a refresh sets it, control by control, and where they lie.
struct TGroupsShown {
    std::array<std::array<int, 3>, 3> State;
    std::array<std::array<int, 3>, 2> Font;
    std::array<std::array<int, 3>, 3> Memo;
    // A box shows its entry's words, not where the entry lies in its list nor how many
    // there are.
    std::array<QString, 2> Boxes;
    QString MemoLabel;
    std::array<QRect, 11> Places;

    explicit TGroupsShown(const TVhm& v)
        : State{{{v.TbState_Lab->isEnabled()},
                 {v.TbState_UD->isEnabled()},
                 {v.TbState_Box->isEnabled()}}},
          Font{{{v.TbFont_Lab->isEnabled()}, {v.TbFont_Box->isEnabled()}}},
          // The line chooser shows nothing while hidden.
          Memo{{{v.TbMemo_Lab->isEnabled()},
                {v.TbMemo->isEnabled()},
                {v.TbMemo_UD->isVisible(), v.TbMemo_UD->isVisible() && v.TbMemo_UD->isEnabled(),
                 v.TbMemo_UD->isVisible() ? v.TbMemo_UD->value() : 0}}},
          Boxes{v.TbState_Box->currentText(), v.TbFont_Box->currentText()},
          MemoLabel(v.TbMemo_Lab->text()),
          Places{v.TbState_Lab->parentWidget()->geometry(), v.TbFont_Lab->parentWidget()->geometry(),
                 v.TbMemo_Lab->parentWidget()->geometry(), v.TbState_Lab->geometry(), v.TbState_UD->geometry(),
                 v.TbState_Box->geometry(), v.TbFont_Lab->geometry(), v.TbFont_Box->geometry(),
                 v.TbMemo_Lab->geometry(), v.TbMemo->geometry(), v.TbMemo_UD->geometry()}
    {
    }

    // The controls of each group that show otherwise than they did in was, by their places
    // in the group.
    std::array<std::vector<size_t>, 3> Changed(const TGroupsShown& was) const
    {
        auto changes = [](const auto& now, const auto& before) {
            std::vector<size_t> n;
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i] != before[i])
                    n.push_back(i);
            return n;
        };
        std::array<std::vector<size_t>, 3> all{changes(State, was.State), changes(Font, was.Font),
                                               changes(Memo, was.Memo)};
        for (size_t g = 0; g < Boxes.size(); ++g) {
            std::vector<size_t>& group = all[g];
            const size_t box = g == 0 ? 2 : 1;
            if (Boxes[g] != was.Boxes[g] && std::find(group.begin(), group.end(), box) == group.end())
                group.push_back(box);
        }
        // The label's words, where the label changed nothing else. Not the box's text: the
        // box's page paints it, the box itself shows only its frame.
        std::vector<size_t>& memo = all[2];
        if (Memo[0] == was.Memo[0] && MemoLabel != was.MemoLabel)
            memo.insert(memo.begin(), 0);
        return all;
    }
};

// Widgets whose own repaints are dropped until they are let go, those they asked for later
// as they showed too (each keeps its own state of updates: not setUpdatesEnabled, which
// repaints a widget whole when turned on again).
class THeldPaints {
public:
    THeldPaints() = default;
    THeldPaints(const THeldPaints&) = delete;
    THeldPaints& operator=(const THeldPaints&) = delete;
    ~THeldPaints() { LetGo(); }

    void Hold(QWidget* w)
    {
        // A paint asked for later before: asked for now, so that only those asked for while
        // held are dropped.
        QCoreApplication::sendPostedEvents(w, QEvent::UpdateLater);
        FHeld.push_back({w, w->testAttribute(Qt::WA_UpdatesDisabled)});
        w->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    void LetGo()
    {
        for (const auto& [w, was] : FHeld)
            if (w) {
                w->setAttribute(Qt::WA_UpdatesDisabled, was);
                QCoreApplication::removePostedEvents(w, QEvent::UpdateLater);
            }
        FHeld.clear();
    }

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> FHeld;
};
}

namespace {
// Whether the style draws a scroll area's frame alike on and off, kept for the style,
// palette and frame it was drawn for: an area turned on or off then shows it only in its
// page, which paints itself.
bool FrameAlikeOnAndOff(const QAbstractScrollArea& area)
{
    struct TFrame : QFrame {
        using QFrame::initStyleOption;
    };
    QStyleOptionFrame opt;
    (area.*(&TFrame::initStyleOption))(&opt);
    using TKey = std::tuple<const QStyle*, qint64, QRect, int, int, int, int>;
    const TKey key{area.style(), area.palette().cacheKey(), opt.rect, int(opt.frameShape),
                   int(opt.state & ~QStyle::State_Enabled), opt.lineWidth, opt.midLineWidth};
    static std::optional<std::pair<TKey, bool>> known;
    if (known && known->first == key)
        return known->second;
    std::array<QImage, 2> drawn;
    for (size_t on = 0; on < 2; ++on) {
        QStyleOptionFrame o = opt;
        o.state.setFlag(QStyle::State_Enabled, on);
        o.palette.setCurrentColorGroup(!on ? QPalette::Disabled
                                           : o.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive);
        drawn[on] = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        drawn[on].fill(Qt::transparent);
        QPainter p(&drawn[on]);
        area.style()->drawControl(QStyle::CE_ShapedFrame, &o, &p, &area);
    }
    known.emplace(key, drawn[0] == drawn[1]);
    return known->second;
}
}

bool (*TVhm::ClipboardHolds)(const QString& format) = [](const QString& format) {
    static TClipboardFormats formats;
    return formats.Holds(format);
};

void TVhm::PageCommandState(THmPage& page)
{
    // The edit mode may have changed with the window: what follows it comes after the page's own.
    const auto modeStates = qScopeGuard([this] { ModeCommandStates(); });
    if (auto* image = qobject_cast<TImagePage*>(&page))
        return ImagePageCommandState(*image);
    ZoomButtonsFor(page.Zoom);
    // A page at its object limit takes these away again at once (ObjNumberCheck follows):
    // they are not turned on in between, which would repaint every tool button and the
    // menu bar at each choice of a full page.
    const QList<QAction*> held =
        EditMode == 3 && page.ItemCount() >= page.ProjectEnv().ObjNumber() ? LimitedTools() : QList<QAction*>();
    auto enable = [&held](QAction* act) {
        if (!held.contains(act))
            act->setEnabled(true);
    };
    for (QAction* act : {MmSave, MmPgDataSave, TbSave, MmPrint, TbPrint, MmSaveAs, MmClosePrj, MmPgRatio, MmPt,
                         MmEdit, MmCompile, MmTranslate, TbTranslate, TbCompAll, MmWin, MmBuzzerSet, MmLedSet})
        enable(act);
    if (EditMode == 3) {
        for (QAction* act : {MmAddPg, TbAddPg, MmEle, MmPageSet})
            enable(act);
        ObjToolBar->setEnabled(true);
        for (QAction* act : ObjToolBar->actions())
            enable(act);
        for (QAction* act : GeomToolBar->actions())
            enable(act);
    }
    for (QAction* act : {MmView, MmPageSet, MmGlobalSet, MmWin, TbViewPg, MmPgImageCopy})
        enable(act);
    const bool hidden = page.HideFlags[0] != 0;
    page.ChkHideSet->setChecked(hidden);
    MmHide->setChecked(hidden);
    if (QMenu* compile = MmCompile->menu())
        for (QAction* act : compile->actions())
            act->setEnabled(true);
    const qsizetype i = PgFormList.indexOf(&page);
    TbNextPg->setEnabled(i >= 0 && i < PgFormList.size() - 1);
    TbPrePg->setEnabled(i >= 1);
    for (QAction* act : {MmPageSet, TbComRead, TbComWrt})
        enable(act);
}

void TVhm::StateControlsEnable(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{TbState_Lab, TbState_UD, TbState_Box})
        w->setEnabled(enable);
}

void TVhm::InspectorLetGo()
{
    if (MmObjInspector->isChecked() && FObjInspector && HmPage && HmPage->CurObj && HmPage->CurObj->Selected)
        HmPage->LetGoSelection();
}

void TVhm::EditMenuRefresh(THmPage& page)
{
    // The commands follow an edit or a new selection: so does the object the status bar names.
    if (&page == EditedPage())
        page.RefreshSelStatus();
    if (auto* image = qobject_cast<TImagePage*>(&page))
        return ImageEditMenuRefresh(*image);
    // The controls of the state, font and text groups do not repaint themselves while the
    // commands are set: what changed is painted through its tool bar, which paints every
    // pixel of itself, alone, not with the window beneath and the bars beside it. A group
    // of which several controls changed is painted again whole, once: its one rectangle
    // costs the tool bar's paint and the window's flush less than the few small ones of its
    // controls side by side; one of which only some changed, those alone. (The text box's
    // page paints its text itself.)
    const std::array<QWidget*, 3> groups = {TbState_Lab->parentWidget(), TbFont_Lab->parentWidget(),
                                            TbMemo_Lab->parentWidget()};
    const std::array<std::vector<QWidget*>, 3> controls = {
        std::vector<QWidget*>{TbState_Lab, TbState_UD, TbState_Box}, std::vector<QWidget*>{TbFont_Lab, TbFont_Box},
        std::vector<QWidget*>{TbMemo_Lab, TbMemo, TbMemo_UD}};
    THeldPaints held;
    for (size_t g = 0; g < groups.size(); ++g) {
        held.Hold(groups[g]);
        for (QWidget* w : controls[g]) {
            held.Hold(w);
            if (w != TbMemo)
                for (QWidget* part : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (!part->isWindow())  // a box's list is a window of its own
                        held.Hold(part);
        }
    }
    const auto repaintChanged = qScopeGuard([&, was = TGroupsShown(*this)] {
        held.LetGo();
        const TGroupsShown now(*this);
        const std::array<std::vector<size_t>, 3> changed = now.Changed(was);
        for (size_t g = 0; g < groups.size(); ++g) {
            QWidget* bar = groups[g]->parentWidget();
            // A control moved: the group where it lay and where it lies.
            if (now.Places != was.Places) {
                bar->update(was.Places[g]);
                bar->update(now.Places[g]);
                continue;
            }
            // The text box's page paints itself; its frame only where the style draws it
            // otherwise on and off.
            unsigned shown = 0;
            for (size_t i : changed[g])
                if (controls[g][i] != TbMemo || !FrameAlikeOnAndOff(*TbMemo))
                    shown |= 1u << i;
            auto place = [&](size_t i) { return QRect(controls[g][i]->mapTo(bar, QPoint()), controls[g][i]->size()); };
            bool all = true;
            for (size_t i = 0; i < controls[g].size(); ++i)
                all = all && ((shown >> i & 1) || controls[g][i]->isHidden());
            if (std::popcount(shown) > 1 && all) {
                bar->update(groups[g]->geometry());
            } else if (std::popcount(shown) == 1) {
                bar->update(place(size_t(std::countr_zero(shown))));
            } else if (shown) {
                QRegion part;
                for (size_t i = 0; i < controls[g].size(); ++i)
                    if (shown >> i & 1)
                        part += place(i);
                bar->update(part);
            }
        }
    });
    const bool pages = EditMode == 3;
    const bool windows = !PgFormList.isEmpty();
    const bool noPara = Prj.ParaData.Addr == -1;
    const QList<QAction*> zOrder = {MmMultiCopy, MmMoveUp, MmMovDn, MmMovTop, MmMovbutton,
                                    page.MmMultiCopy, page.MmMoveUp, page.MmMoveDn, page.MmMovTop, page.MmMovbutton};
    const QList<QAction*> delCutCopy = {TbDel, TbCut, TbCopy, MmDel, MmCut, MmCopy, page.PopDel, page.PopCut,
                                        page.PopCopy};
    const QList<QAction*> steps = {TbStepUp, TbStepDown, TbStepLeft, TbStepRight};
    const QList<QAction*> sides = {TbSideUp, TbSideDown, TbSideLeft, TbSideRight};

    const size_t selected = page.SelList.size();
    const bool edits = pages && selected > 0;
    THmPage* edited = EditedPage();
    // Every action is set once, to the state the selection gives it: one that stays on does
    // not go off and on again (each change redraws the menus and tool bars that show it).
    // One object chosen sets the state box and the text and picture modes itself (below).
    // The main menu's item too: closing the last page window turned it off, and its key
    // does nothing while it is.
    for (QAction* act : {page.PopSelAll, MmSelAll})
        act->setEnabled(page.ObjCount() > 0);
    if (selected != 1) {
        {
            const QSignalBlocker block(TbState_Box);
            TbState_Box->setCurrentIndex(-1);
        }
        StateControlsEnable(false);
    }
    for (QAction* act : zOrder)
        act->setEnabled(pages && selected == 1);
    for (QAction* act : delCutCopy + steps)
        act->setEnabled(edits);
    for (QAction* act : sides)
        act->setEnabled(selected > 1);
    MmAddPg->setEnabled(true);
    TbAddPg->setEnabled(true);
    if (PanelModel == 9)
        for (QAction* act : {page.PopPgJump, page.PopBuzzerSet, page.PopLedSet, page.ChkHideSet,
                             page.PopPgPageWriteSet, page.PopPgMacroSet})
            act->setVisible(false);
    page.PopPgJump->setEnabled(noPara);
    MmPageSize->setEnabled(true);
    MmCopyAll->setVisible(true);
    MmPasteAll->setVisible(true);
    page.MmCopyAll->setEnabled(selected == 0);
    MmCopyAll->setEnabled(windows && selected == 0);
    // One object chosen: its own tools set the font box and the position bar below.
    if (selected != 1) {
        TbFont_Lab->setEnabled(false);
        TbFont_Box->setEnabled(false);
    }
    if (selected != 1) {  // else the object's own font is set below
        const QSignalBlocker block(TbFont_Box);
        TbFont_Box->setCurrentIndex(-1);
    }
    const bool posBar = selected == 1 && edited && edited->SelList.size() == 1;
    if (!posBar) {
        TbText->setChecked(false);
        TbBmp->setChecked(false);
        PosToolBarEnable(false);
    }
    // The text box shows the last text the selection gives it, set once.
    FMemoHeld = true;
    SetMemoText(QString());

    // Then by the selection.
    if (edits)
        PostSetToolBar->setEnabled(true);
    if (selected == 1) {
        ObjToolSet(page, page.SelList.front(), true);
        FontBoxSet(page.SelList.front());
    } else if (selected == 0) {
        page.CurObj = nullptr;
    }
    FMemoHeld = false;
    if (FMemoDue)
        SetMemoText(*std::exchange(FMemoDue, std::nullopt));

    InspectorSeam::Run(InspectorSeam::ShowObj, page, page.CurObj);

    // The clipboard: objects, else a whole page.
    const bool active = HmPage != nullptr;
    const bool objects = active && windows && ClipboardHolds(CfMyFormat);
    for (QAction* act : {TbPaste, MmPaste, page.PopPaste})
        act->setEnabled(objects);
    const bool wholePage = !objects && active && selected == 0 && windows && ClipboardHolds(CfAllPageFormat);
    MmPasteAll->setEnabled(wholePage);
    page.MmPasteAll->setEnabled(wholePage);

    const bool undo = !page.UndoList.empty(), redo = !page.RedoList.empty();
    for (QAction* act : {MmUndo, TbUndo, page.PopUndo})
        act->setEnabled(undo);
    for (QAction* act : {MmRedo, TbRedo, page.PopRedo})
        act->setEnabled(redo);
}

namespace {
// Both items of a page-setting row carry the mark; the main-menu item shows no picture
// while it is marked.
void Mark(QAction* pop, QAction* main, bool marked)
{
    pop->setCheckable(true);
    pop->setChecked(marked);
    ShowPresent(main, marked);
}
}

void TVhm::PgSetMenuRefresh(THmPage& page)
{
    const TEditRules::TPageSetMarks m =
        TEditRules::PageSetMarks(page, PanelModel, page.PgMacroLines, page.PgMacroCleared != 0);
    Mark(page.PopFunKeySet, MmFunKeyEt, m.FunKeys);
    Mark(page.PopPgJump, MmPgJump, m.PgJump);
    Mark(page.PopBuzzerSet, MmBuzzerSet, m.Buzzer);
    Mark(page.PopLedSet, MmLedSet, m.Led);
    page.PopPgPageWriteSet->setCheckable(true);
    page.PopPgPageWriteSet->setChecked(m.PageWrite);
    MmPgPageWriteSet->setCheckable(true);
    MmPgPageWriteSet->setChecked(m.PageWrite);
    Mark(page.PopPgMacroSet, MmMacroSet, m.Macro);
    if (m.Macro)
        page.PgMacroCleared = 0;
}

void TVhm::ObjToolSet(THmPage& page, TKivObj* obj, bool fresh)
{
    if (auto* image = qobject_cast<TImagePage*>(&page))
        return ImageObjToolSet(*image, obj);
    PosToolBarSet(obj, fresh);
    if (!obj)
        return;

    // The state box: its entries are the state numbers, filled again when their count
    // changes.
    const std::optional<TEditRules::TStateBox> states = TEditRules::StateBoxOf(*obj);
    {
        const QSignalBlocker block(TbState_Box);
        if (states) {
            StateControlsEnable(true);
            if (TbState_Box->count() != states->Count) {
                TbState_Box->clear();
                for (int i = 0; i < states->Count; ++i)
                    TbState_Box->addItem(QString::number(i));
            }
            TbState_Box->setCurrentIndex(states->Current >= 0 && states->Current < states->Count ? states->Current
                                                                                               : -1);
        } else {
            TbState_Box->setCurrentIndex(-1);
            StateControlsEnable(false);
        }
    }
    if (auto* d = dynamic_cast<TKivDevBmp*>(obj); d && obj->ObjType == 3) {
        // The picture of its state; painted again only where it showed another.
        const QImage shown = d->ObjBmp.Image();
        d->SetCurPt(d->CurPt);
        if (d->ObjBmp.Image() != shown)
            d->Invalidate();
    }

    // The text box, and its line chooser for a static text.
    const int t = obj->ObjType;
    if (const bool chooser = TbMemo->isEnabled() && t == 1; TbMemo_UD->isHidden() == chooser)
        TbMemo_UD->setVisible(chooser);
    if (!TbMemo->isEnabled())
        return;
    if (t != 1 && t != 12 && t != 13 && t != 18) {
        TbMemo_Lab->setEnabled(false);
        TbMemo->setEnabled(false);
        return;
    }
    if (EditMode != 3 || page.SelList.size() != 1)
        return;
    TbMemo_Lab->setEnabled(true);
    TbMemo->setEnabled(true);
    const bool stateChosen = TbState_Box->currentIndex() != -1;
    auto lineOf = [](const QList<TnvLine>& lines, int i) {
        return i >= 0 && i < lines.size() ? lines[i].WideText : QString();
    };
    if (auto* s = dynamic_cast<TStTxt*>(obj); s && t == 1) {
        // A chooser that shows the first line already is left alone: set again, it would be
        // drawn again.
        if (TbMemo_UD->value() != 0 || TbMemo_UD->text() != TbMemo_UD->locale().toString(0)) {
            const QSignalBlocker block(TbMemo_UD);
            TbMemo_UD->setValue(0);
        }
        SetMemoText(lineOf(s->Lines, 0));
    } else if (auto* b = dynamic_cast<TKivBtnBase*>(obj); b && t == 13) {
        SetMemoText(QString());
        TbMemo->setEnabled(stateChosen);
        if (b->TotalState < 2) {
            TbMemo->setEnabled(true);
            b->SetBtnPt(0);
        }
        if (!b->StateTxts.isEmpty()) {
            // A one-state button shows its line too, so typing edits it rather than
            // replacing it unseen.
            SetMemoText(lineOf(b->StateTxts, b->CurPt));
            if (b->TotalState < 2 && b->BtnKind == 7 && b->RdOn)
                TbMemo->setEnabled(false);
        }
    } else if (auto* m = dynamic_cast<TMsgTxt*>(obj); m && t == 12) {
        SetMemoText(QString());
        TbMemo->setEnabled(stateChosen);
        SetMemoText(lineOf(m->StateTxts, m->Reverse == 1 ? m->TotalState - m->CurPt - 1 : m->CurPt));
    } else if (auto* l = dynamic_cast<TLight*>(obj); l && t == 18) {
        SetMemoText(QString());
        TbMemo->setEnabled(stateChosen);
        SetMemoText(lineOf(l->StateTxts, l->Reverse == 1 ? l->TotalState - l->CurPt - 1 : l->CurPt));
    }
}

void TVhm::FontBoxSet(TKivObj* obj)
{
    const std::optional<int> font = obj ? TEditRules::PanelFontOf(*obj) : std::nullopt;
    TbFont_Lab->setEnabled(font.has_value());
    TbFont_Box->setEnabled(font.has_value());
    const QSignalBlocker block(TbFont_Box);
    TbFont_Box->setCurrentIndex(font ? *font : -1);
}

void TVhm::ShowStatus(int panel, const QString& text)
{
    if (panel == 0 || panel == 1)
        VhmStaBar->SetPanelText(panel, text);
}
