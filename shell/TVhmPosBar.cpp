// The text and picture tool bar and the position tool bar: text or picture mode, placing
// the text or picture inside the object, the text box and its line chooser, the font type,
// and the step and align buttons.
#include "shell/TVhm.h"

#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "pages/THmPage.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"
#include "shell/TEditRules.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

std::function<std::optional<QFont>(TVhm*, const QFont&)> TVhm::PickFont = [](TVhm* v, const QFont& font)
    -> std::optional<QFont> { return UiSeams::PickObjFont(v, font, QStringLiteral("FontTypeDlg")); };

QList<QAction*> TVhm::PosButtons(bool horizontal) const
{
    return horizontal ? QList<QAction*>{TbLeftSide, TbHMid, TbRightSide} : QList<QAction*>{TbTopSide, TbVMid, TbBottomSide};
}

void TVhm::PosToolBarEnable(bool enable)
{
    for (QAction* act : {TbLeftSide, TbHMid, TbRightSide, TbTopSide, TbVMid, TbBottomSide, TbText, TbBmp, TbBmpRead,
                         TbFontType})
        act->setEnabled(enable);
    for (QWidget* w : std::initializer_list<QWidget*>{TbMemo_Lab, TbMemo, TbMemo_UD})
        w->setEnabled(enable);
    KeepMemoLabWidth();
}

void TVhm::KeepMemoLabWidth()
{
    // As wide as the longer of its two words: the box and the buttons beside it keep their
    // places whether a text or a picture is chosen, or nothing.
    // Measured again only when the words or the font change (the language, the style), not
    // at every click.
    static struct {
        QString Text, Picture;
        QFont Font;
        int Width = 0;
    } kept;
    const QString text = MsgText(92), picture = MsgText(93);
    if (kept.Width == 0 || kept.Text != text || kept.Picture != picture || kept.Font != TbMemo_Lab->font()) {
        const QFontMetrics metrics(TbMemo_Lab->font());
        auto width = [&metrics](const QString& s) {
            return metrics.boundingRect(QRect(0, 0, 2000, 200), Qt::AlignLeft | Qt::TextShowMnemonic, s).width();
        };
        kept = {text, picture, TbMemo_Lab->font(), std::max(width(text), width(picture))};
    }
    TbMemo_Lab->setMinimumWidth(kept.Width);
}

void TVhm::SetMemoText(const QString& text)
{
    if (FMemoHeld) {
        FMemoDue = text;
        return;
    }
    QTextDocument* now = TbMemo->document();
    const QString shown = now->toPlainText();
    // Only texts that cost a filling are remembered: the text shown already and the empty
    // text (asked by most objects) would push out the real texts that come back.
    if (!text.isEmpty() && text != shown) {
        FMemoAsked.prepend(text);
        if (FMemoAsked.size() > MemoTextsAsked)
            FMemoAsked.removeLast();
    }
    // A box that shows the text already, with nothing to undo, stays as it is rather than
    // being laid out and drawn again.
    if (!now->isUndoAvailable() && !now->isRedoAvailable() && shown == text)
        return;
    const QSignalBlocker block(TbMemo);
    now->setParent(TbMemo);  // the box would delete its own page as it took another
    // The box keeps the last few pages it showed: clicks going to and fro between objects of
    // a few texts (and those of none) show each page again as it was, rather than filling one
    // page afresh at each click (each filling lays the text out twice, shaped afresh). Only
    // pages in the box's present font: the box sets the font of the page it shows, not of
    // those it keeps.
    std::erase_if(FMemoKept, [now](const QPointer<QTextDocument>& page) {
        if (page->defaultFont() == now->defaultFont())
            return false;
        page->deleteLater();
        return true;
    });
    const auto kept = std::find_if(FMemoKept.begin(), FMemoKept.end(),
                                   [&text](const QPointer<QTextDocument>& page) { return page->toPlainText() == text; });
    if (kept != FMemoKept.end()) {
        QTextDocument* page = *kept;
        FMemoKept.erase(kept);
        // As a text set afresh: nothing to undo, not modified.
        page->clearUndoRedoStacks();
        page->setModified(false);
        // Its glyphs kept from its last layout place the cursor as it shows again.
        page->firstBlock().layout()->setCacheEnabled(true);
        TbMemo->setDocument(page);
        // All of the page is drawn again, as when a text is set: the box itself asks only
        // for its lines, and the strip left out breaks the window's repaint into many more
        // pieces to merge and send.
        TbMemo->viewport()->update();
        FMemoKept.insert(FMemoKept.begin(), now);
        return;
    }
    // No page holds the text. Where the text asked for or the present page's came back lately
    // (clicks going to and fro), the present page is kept, and the page kept longest (a new
    // one while fewer are kept) is shown and takes the text; else the present page takes it,
    // as clicks round more texts than the box keeps pages ask, no page shown in between.
    // Either is filled as the box fills its own page. The empty text always comes back.
    const auto cameBack = [this](const QString& s) { return s.isEmpty() || FMemoAsked.count(s) > 1; };
    QTextDocument* page = now;
    if (cameBack(text) || cameBack(shown)) {
        if (FMemoKept.size() < MemoPagesKept) {
            page = now->clone(TbMemo);
            page->setDocumentLayout(new QPlainTextDocumentLayout(page));
        } else {
            page = FMemoKept.back();
            FMemoKept.pop_back();
        }
        TbMemo->setDocument(page);
        FMemoKept.insert(FMemoKept.begin(), now);
    }
    TbMemo->setPlainText(text);
    page->firstBlock().layout()->setCacheEnabled(true);
}

void TVhm::PosToolBarSet(TKivObj* obj, bool fresh)
{
    THmPage* page = EditedPage();
    if (!page || page->SelList.size() != 1)
        return;
    const bool selected = obj && obj->Selected;
    // Nothing selected, or a new selection: the modes start from neither chosen (each is
    // set once, below).
    fresh = fresh || !selected;
    if (!selected)
        for (QWidget* w : std::initializer_list<QWidget*>{TbState_Lab, TbState_UD, TbState_Box})
            w->setEnabled(false);
    auto* btn = selected ? dynamic_cast<TKivBtnBase*>(obj) : nullptr;
    const bool reads7 = btn && btn->BtnKind == 7 && btn->RdOn;
    const TEditRules::TPosBar b = TEditRules::PosToolBarState(
        selected ? std::optional<int>(obj->ObjType) : std::nullopt, !fresh && TbText->isChecked(),
        !fresh && TbBmp->isChecked(), reads7, EditMode);
    TbText->setChecked(b.TextDown);
    TbBmp->setChecked(b.BmpDown);
    // Each control is set once, to the state the object gives it: one switched off and on
    // again is drawn again.
    TbText->setEnabled(b.On && b.Text);
    TbBmp->setEnabled(b.On && b.Bmp);
    TbBmpRead->setEnabled(b.On && b.BmpRead);
    TbFontType->setEnabled(b.On && b.FontType);
    TbMemo->setEnabled(b.On && b.Memo);
    TbMemo_Lab->setEnabled(b.On);
    for (QAction* act : PosButtons(true))
        act->setEnabled(b.On && b.HPos);
    for (QAction* act : PosButtons(false))
        act->setEnabled(b.On && b.VPos);
    TbMemo_Lab->setText(MsgText(b.LabelMsg));
    KeepMemoLabWidth();
    if (b.ClearMemo)
        SetMemoText(QString());
    if (b.LineChooser == TEditRules::TPosBar::Show) {
        TbMemo_UD->show();
        TbMemo_UD->setEnabled(true);
    } else if (b.LineChooser == TEditRules::TPosBar::Hide) {
        TbMemo_UD->hide();
        TbMemo_UD->setEnabled(false);
    } else {
        TbMemo_UD->setEnabled(b.On);
    }
}

void TVhm::TbTextClick(QObject*)
{
    tbPointToClick(this);
    TbBmp->setChecked(false);
    TbText->setChecked(true);
    if (THmPage* page = EditedPage())
        ObjToolSet(*page, page->CurObj);
}

void TVhm::TbBmpClick(QObject*)
{
    tbPointToClick(this);
    TbText->setChecked(false);
    TbBmp->setChecked(true);
    THmPage* page = EditedPage();
    PosToolBarSet(page ? page->CurObj : nullptr);
}

// ---- Text box and line chooser -----------------------------------------------------------------

namespace {
// Line index of a list, padded with empty lines so it exists.
TnvLine& PaddedLine(QList<TnvLine>& lines, int index)
{
    while (lines.size() <= index)
        lines.append(TnvLine{});
    return lines[index];
}
}

void TVhm::TbMemoChange(QObject*)
{
    const QString text = TbMemo->toPlainText();
    tbPointToClick(this);
    THmPage* page = EditedPage();
    if (!page || page->SelList.size() != 1 || !page->CurObj || !page->CurObj->Selected)
        return;
    TKivObj* o = page->CurObj;
    const int n = TbState_Box->currentIndex();
    const TnvLine line{qint32(text.size()), text, {}};
    // The line of state n, by the object's range order.
    auto stateLine = [&](QList<TnvLine>& lines, bool reverse) {
        if (n == -1)
            return false;
        const int i = reverse ? TbState_Box->count() - 1 - n : n;
        if (i < 0)
            return false;
        PaddedLine(lines, i) = line;
        return true;
    };
    bool changed = false;
    if (auto* t = dynamic_cast<TStTxt*>(o); t && o->ObjType == 1) {
        const int p = qint16(TbMemo_UD->value());
        if (t->Lines.size() < p + 1)
            t->Lines.append(line);
        else
            t->Lines[p] = line;
        changed = true;
    } else if (auto* m = dynamic_cast<TMsgTxt*>(o); m && o->ObjType == 12) {
        changed = stateLine(m->StateTxts, m->Reverse == 1);
    } else if (auto* l = dynamic_cast<TLight*>(o); l && o->ObjType == 18) {
        changed = stateLine(l->StateTxts, l->Reverse == 1);
    } else if (auto* b = dynamic_cast<TKivBtnBase*>(o); b && o->ObjType == 13) {
        if (n == -1) {
            if (b->TotalState <= 1) {
                b->StateTxts = {line};
                changed = true;
            }
        } else {
            PaddedLine(b->StateTxts, n) = line;
            changed = true;
        }
    }
    if (!changed)
        return;
    o->BmpRePaint();
    o->Invalidate();
    MarkModified();
    InspectorSeam::Run(InspectorSeam::Reload, *page, o);
}

void TVhm::TbMemoKeyPress(QKeyEvent*)
{
    TbMemoExit(TbMemo);
}

void TVhm::TbMemo_UDClick(QObject*)
{
    const int p = TbMemo_UD->value();
    tbPointToClick(this);
    THmPage* page = EditedPage();
    auto* t = page ? dynamic_cast<TStTxt*>(page->CurObj) : nullptr;
    if (!t || t->ObjType != 1)
        return;
    if (t->Lines.size() < p + 1) {
        // Moving past the last line adds one.
        SetMemoText(QString());
        t->Lines.append(TnvLine{});
    } else {
        SetMemoText(t->Lines[p].WideText);
    }
    MarkModified();
    InspectorSeam::Run(InspectorSeam::Reload, *page, t);
    t->BmpRePaint();
    t->Invalidate();
}

void TVhm::TbFontTypeClick(QObject*)
{
    tbPointToClick(this);
    THmPage* page = EditedPage();
    TKivObj* o = page ? page->CurObj : nullptr;
    if (!o)
        return;
    const std::optional<QFont> font = PickFont(this, o->ObjFont);
    if (!font || *font == o->ObjFont)
        return;
    o->ObjFont = *font;
    o->BmpRePaint();
    o->Invalidate();
    page->Canvas()->update();
    MarkModified();
    InspectorSeam::Run(InspectorSeam::Reload, *page, o);
}

// ---- Position buttons ------------------------------------------------------------------------

void TVhm::PlaceInObj(bool horizontal, quint8 v)
{
    tbPointToClick(this);
    THmPage* page = EditedPage();
    TKivObj* o = page ? page->CurObj : nullptr;
    if (!o)
        return;
    const bool text = TbText->isChecked(), picture = TbBmp->isChecked();
    bool repaint = true;
    switch (o->ObjType) {
    case 18:
        if (auto* l = dynamic_cast<TLight*>(o)) {
            if (text)
                horizontal ? l->SetTxtHPos(v) : l->SetTxtVPos(v);
            else if (picture)
                horizontal ? l->SetBmpHPos(v) : l->SetBmpVPos(v);
        }
        break;
    case 13:
        if (auto* b = dynamic_cast<TKivBtnBase*>(o)) {
            if (text)
                horizontal ? b->SetTxtHPos(v) : b->SetTxtVPos(v);
            else if (picture)
                horizontal ? b->SetBmpHPos(v) : b->SetBmpVPos(v);
        }
        break;
    case 1:
        if (auto* t = dynamic_cast<TStTxt*>(o))
            horizontal ? t->SetHPos(v) : t->SetVPos(v);
        break;
    case 2:
    case 22:
        if (auto* d = dynamic_cast<TKivValBase*>(o); d && horizontal)
            d->HPos = v;
        break;
    case 20:
    case 23:
        if (auto* in = dynamic_cast<TKivGetValBase*>(o))
            (horizontal ? in->HPos : in->VPos) = v;
        break;
    default:
        repaint = false;
        break;
    }
    if (repaint) {
        o->BmpRePaint();
        o->Invalidate();
    }
    MarkModified();
    InspectorSeam::Run(InspectorSeam::Reload, *page, o);
}

void TVhm::TbLeftSideClick(QObject*) { PlaceInObj(true, 0); }
void TVhm::TbHMidClick(QObject*) { PlaceInObj(true, 2); }
void TVhm::TbRightSideClick(QObject*) { PlaceInObj(true, 1); }
void TVhm::TbTopSideClick(QObject*) { PlaceInObj(false, 0); }
void TVhm::TbVMidClick(QObject*) { PlaceInObj(false, 2); }
void TVhm::TbBottomSideClick(QObject*) { PlaceInObj(false, 1); }
