#include "inspector/TDlgProp.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TKivRes.h"
#include "KivObj/TPropVal.h"
#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "appui/TLangFile.h"
#include "inspector/TPropGridView.h"
#include "inspector/TPropRows.h"
#include "inspector/TPropTypeRows.h"
#include "pages/THmPage.h"
#include "pages/TInspectorSeam.h"
#include "platform/AppFolders.h"
#include "platform/ui/StillLook.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QDir>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int ButtonWidth = 18;
constexpr QSize InspectorSize(346, 582);
constexpr int NameColDefault = 160;

}

TDlgProp::TDlgProp(QWidget* owner, THmPage* page)
    : QDockWidget(owner), FPage(page)
{
    setObjectName(QStringLiteral("DlgProp"));
    setWindowTitle(QStringLiteral("Object Inspector"));
    // Docked, its title looks the same either way where its palette does, and it acts on no
    // activation change (a floating one is a window of its own, told by the toolkit).
    StillLook::StillKind<TDlgProp>();
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    resize(InspectorSize);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageCtlProp"));
    auto* tab = new QWidget;
    auto* lay = new QHBoxLayout(tab);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FView = new TPropGridView(*this, tab);
    FScroll = FView->Bar();
    lay->addWidget(FView, 1);
    FPages->addTab(tab, QStringLiteral("Property"));
    setWidget(FPages);
    FPages->installEventFilter(this);
    FGrid.SetDefaultColWidth(NameColDefault);
    FGrid.OnInvalidate = [this] { FView->Refresh(); };
    FEdtTxt = new QLineEdit(FView);
    FEdtTxt->setObjectName(QStringLiteral("EdtTxt"));
    FEdtTxt->setFrame(false);
    FEdtTxt->hide();
    FEdtTxt->installEventFilter(FView);
    FChoiceList = new QListWidget(FView);
    FChoiceList->setObjectName(QStringLiteral("ChoiceList"));
    FChoiceList->hide();
    FChoiceList->setIconSize(QSize(16, 16));
    connect(FChoiceList, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The applied rows may hide rows above the current one: the row clicked for.
        TPropBase* item = CurrentItem();
        ChoiceTaken(FChoiceList->row(it));
        ChoiceListMouseUp(item);
    });
    // Docking leaves the page's pending mouse messages to be ignored; turning to the
    // inspector (floating: activating it; docked: focusing it) takes them up again.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!floating && FPage)
            FPage->IgnoreMouse = 1;
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && !isFloating() && isAncestorOf(now) && !(old && isAncestorOf(old)))
            FormActivate();
    });
    connect(FScroll, &QScrollBar::valueChanged, this, &TDlgProp::GridScrolled);
    ApplyLanguage();
    Hook();
    FormShow();
}

TDlgProp::~TDlgProp()
{
    if (FHooked)
        InspectorSeam::SetHook(nullptr);
}

void TDlgProp::Hook()
{
    FHooked = true;
    InspectorSeam::SetHook([this](InspectorSeam::TStep step, THmPage& p, TKivObj* obj) {
        switch (step) {
        case InspectorSeam::CommitEdit:
            EdtTxtExit();
            break;
        case InspectorSeam::ShowObj:
        case InspectorSeam::AlignRefresh:
            FormShow(&p);
            break;
        case InspectorSeam::Released:
            if (&p == FPage.data() || Holds(p, ShownObj))
                DropRows();
            break;
        case InspectorSeam::Reload:
            if (obj && obj == ShownObj && ShownLive()) {
                ObjToGrid();
                FGrid.GridInitial();
                SyncScroll();
            } else {
                FormShow(&p);
            }
            break;
        }
    });
}

void TDlgProp::Park()
{
    if (FHooked)
        InspectorSeam::SetHook(nullptr);
    FHooked = false;
    // A value being typed goes with the window, as it went when the window was deleted.
    HideEditors();
    FEdtTxt->clear();
    FChoiceList->clear();
    FPage = nullptr;
    ShownObj = nullptr;
    PageSize = {};
    FGrid.SetPropType(0);
    FGrid.SetVisiblePropType(0);
    FGrid.GridInitial();
    FGrid.Row = 0;
    FGrid.Col = 1;
    FGrid.TopRow = 0;
    FGrid.BtnDown = false;
    FGrid.SetDefaultColWidth(NameColDefault);
    FormatChanged = ColDrag = FSplitCursor = false;
    DownCol = DownRow = 0;
    FView->unsetCursor();
    FView->setVisible(false);
    SyncScroll();
    // Out of the main window's dock areas. A floating window stays one, hidden: it is most
    // often floated again.
    if (auto* main = qobject_cast<QMainWindow*>(parentWidget()))
        main->removeDockWidget(this);
    hide();
    if (testAttribute(Qt::WA_SetFont))
        setFont(QFont());  // the main window's again, as a new window takes it
    resize(InspectorSize);
}

void TDlgProp::Revive(THmPage* page)
{
    FPage = page;
    // The language file again, as a new window takes it: its texts and the main window's
    // font, which a floating window does not inherit.
    FLangApplied = -1;
    ApplyLanguage();
    Hook();
    FormShow();
}

QString TDlgProp::Msg(int n) const
{
    return MsgText(n);
}

void TDlgProp::ApplyLanguage()
{
    // Applied when the window is made and again only after the language changed: an
    // inspector shown for one object after another keeps its texts.
    const int lang = TLangHost::LangIndex();
    if (lang == FLangApplied)
        return;
    ApplyLanguageFile(this, lang);
    FLangApplied = lang;
}

QString TDlgProp::RowsFile()
{
    const QString name = PropRows::DbFile(TLangHost::LangIndex());
    const QString key = AppFolders::AppDir() + name;
    if (key != FRowsKey) {
        FRowsFile = AppFolders::DataFile(name);
        FRowsKey = key;
    }
    return FRowsFile;
}

void TDlgProp::HideEditors()
{
    KeepFocusFrom(FChoiceList);
    FChoiceList->hide();
    KeepFocusFrom(FEdtTxt);
    FEdtTxt->hide();
}

void TDlgProp::KeepFocusFrom(QWidget* going)
{
    // A focused widget that goes hands the focus on down the main window's chain, to the
    // canvas of another page window, which then becomes the active one: it stays here.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == going || going->isAncestorOf(focus)))
        return;
    QWidget* keeper = going != FView && FView->isVisible() ? static_cast<QWidget*>(FView) : FPages;
    if (keeper->isVisible())
        keeper->setFocus(Qt::OtherFocusReason);
}

void TDlgProp::FormShow(THmPage* page)
{
    if (page)
        FPage = page;
    FView->HoldRefresh();
    const auto refresh = qScopeGuard([this] { FView->LetGoRefresh(); });
    ApplyLanguage();
    HideEditors();
    // The shown rows go first: none is left to be looked for among the rows that go.
    FGrid.SetVisiblePropType(0);
    FGrid.SetPropType(0);
    FGrid.GridInitial();
    ShownObj = nullptr;
    PageSize = {};
    // The grid stays up from one object to the next: hiding and showing it again would lay
    // out the whole main window at every click. Holding the focus, it hides, the focus
    // kept in the inspector.
    if (FView->hasFocus() || FView->isAncestorOf(QApplication::focusWidget())) {
        KeepFocusFrom(FView);
        FView->setVisible(false);
    }
    THmPage* p = FPage.data();
    const int mode = p && p->Host() ? p->Host()->EditMode() : 3;
    // One object, not a shape, on a page of the start-up or normal page editor.
    if (!p || mode == 2 || !p->CurObj || p->CurObj->ObjType == 17 || p->CurObj->ObjType < 0
        || p->SelList.size() > 1) {
        FView->setVisible(false);
        SyncScroll();
        return;
    }
    TKivObj* obj = p->CurObj;
    const QString file = RowsFile();
    QString why;
    if (!PropRows::Load(FGrid, file, obj->ObjType, &why)) {
        FRowsKey.clear();  // looked for again next time
        FView->setVisible(false);
        // Said once per file: selecting one object after another must not stack boxes.
        static QSet<QString> told;
        if (!told.contains(file)) {
            told.insert(file);
            qWarning("Object Inspector: %s", qPrintable(why));
            UiSeams::MessageBox(Msg(590).arg(ShownPath(file)), QMessageBox::Ok,
                                QMessageBox::Warning);
        }
        SyncScroll();
        return;
    }
    ShownObj = obj;
    PageSize = {p->ClientSize().width(), p->ClientSize().height()};
    ObjToGrid();
    FGrid.GridInitial();
    FGrid.Row = 0;
    FGrid.Col = 1;
    FGrid.TopRow = 0;
    DownRow = 0;
    FView->setVisible(true);
    FNamesOf = {file, obj->ObjType};
    FColNeedsHeld = true;
    const auto measured = qScopeGuard([this] {
        FColNeedsHeld = false;
        FColNeeds.reset();
    });
    SyncScroll();
    // The inspector keeps the width the user gave it, whatever the object: its columns fit
    // that width and a text too long for its cell is cut there (whole on hover). A width
    // asked of the window would lay out the whole main window and move the page under the user.
    FormResize();
}

TPropTypeRows::TEnv TDlgProp::RowsEnv() const
{
    return TPropTypeRows::MakeEnv(FPage ? FPage->Host() : nullptr, FPage.data(), [this](int n) { return Msg(n); });
}

bool TDlgProp::Holds(const THmPage& page, const TKivObj* obj)
{
    if (!obj || !page.ObjList)
        return false;
    for (const auto& o : *page.ObjList)
        if (o.get() == obj)
            return true;
    return false;
}

bool TDlgProp::ShownLive()
{
    if (ShownObj && !(FPage && Holds(*FPage, ShownObj)))
        DropRows();
    return ShownObj != nullptr;
}

void TDlgProp::DropRows()
{
    HideEditors();
    FEdtTxt->clear();
    FChoiceList->clear();
    ShownObj = nullptr;
    PageSize = {};
    FGrid.SetPropType(0);
    FGrid.SetVisiblePropType(0);
    FGrid.GridInitial();
    FGrid.BtnDown = false;
    KeepFocusFrom(FView);
    FView->setVisible(false);
    SyncScroll();
}

void TDlgProp::ObjToGrid()
{
    if (!ShownLive())
        return;
    TPropTypeRows::Fill(FGrid, *ShownObj, PageSize, RowsEnv(), FormatChanged);
    FormatChanged = false;
}

void TDlgProp::GridToObj()
{
    if (!ShownLive())
        return;
    // The place the object leaves is painted again too, picture and handles.
    ShownObj->Invalidate();
    TPropTypeRows::Apply(FGrid, *ShownObj, RowsEnv());
    ShownObj->RecordSelRgn();
    ShownObj->BmpRePaint();
    ShownObj->Invalidate();
    if (TPageHost* host = FPage ? FPage->Host() : nullptr) {
        host->tbPointToClick();
        if (FPage)
            host->ObjToolSet(*FPage, ShownObj);
        // Inspector edits are not undone by the page's undo: no snapshot is taken.
        host->MarkModified();
        // The status bar tells the place and size of the one selected object.
        if (FPage && FPage->SelList.size() == 1 && FPage->SelList.front() == ShownObj)
            host->ShowStatus(1, FPage->ObjStatusText(*ShownObj));
    }
    ObjToGrid();
    FGrid.GetRowCount();
    FGrid.SetTreeToGrid();
    KeepFocusFrom(FChoiceList);
    FChoiceList->hide();
    FormResize();
    SyncScroll();
}

int TDlgProp::TextWidth(const QString& s) const
{
    const QFont& font = FView->font();
    // A bound keeps texts of other languages and objects from gathering without end.
    if (font != FTextFont || FTextWidths.size() > 4096) {
        FTextFont = font;
        FTextWidths.clear();
    }
    auto width = FTextWidths.constFind(s);
    // A new text is measured by the grid where it draws in the view's font (from its first
    // paint on): it fits its cells by the same names and values.
    if (width == FTextWidths.cend())
        width = FTextWidths.insert(s, font == FGrid.Font ? FGrid.TextWidth(s)
                                                         : QFontMetrics(font).horizontalAdvance(s));
    return *width;
}

int TDlgProp::NameColWidth() const
{
    int most = 0;
    for (const auto& item : FGrid.Items) {
        const QString name = item->WideName.isEmpty() ? AnsiToWideNew(item->Name) : item->WideName;
        const int indent = item->PropType == TPropBase::pkGroup ? 4 * item->Level + 14 : (item->Parent ? 18 : 12);
        most = std::max(most, indent + TextWidth(name) + 2);
    }
    return most;
}

int TDlgProp::KeptNameColWidth()
{
    // The names are the stored rows' of the kind, kept as long as the program runs: measured
    // once for each file, kind and font.
    const QFont& font = FView->font();
    for (const TNamesWidth& n : FNamesWidths)
        if (n.Of == FNamesOf && n.Font == font)
            return n.Width;
    if (FNamesWidths.size() > 64)
        FNamesWidths.clear();
    FNamesWidths.push_back({FNamesOf, font, NameColWidth()});
    return FNamesWidths.back().Width;
}

int TDlgProp::ValueColWidth() const
{
    int most = 0;
    for (const auto& item : FGrid.Items)
        most = std::max(most, TextWidth(item->GetText()));
    // The edit's frame and its up-down or list button beside the text.
    return std::clamp(most + ButtonWidth + 10, 120, 320);
}

TPropBase* TDlgProp::CurrentItem() const
{
    if (FGrid.Row < 0 || FGrid.Row >= int(FGrid.VisItems.size()))
        return nullptr;
    return FGrid.VisItems[size_t(FGrid.Row)];
}

void TDlgProp::FormResize()
{
    if (FGrid.VisItems.empty() && FGrid.RowCount == 0)
        return;
    const int w = FView->GridWidth(), h = FView->height();
    const bool fits = (FGrid.DefaultRowHeight + 1) * FGrid.RowCount + 1 < h - 2;
    const int reserve = fits ? 7 : 22, half = fits ? 3 : 12;
    int* cw = FGrid.ColWidths;
    if (!FColNeeds || !FColNeedsHeld)
        FColNeeds = std::pair(FColNeedsHeld ? KeptNameColWidth() : NameColWidth(), ValueColWidth());
    const auto [names, values] = *FColNeeds;
    if (!FColNeedsHeld)
        FColNeeds.reset();
    // Both columns fill the grid's width: equal while they are, else the values take what the
    // names leave.
    int c0 = cw[0], c1 = cw[1];
    if (c0 == c1)
        c0 = c1 = w / 2 - half;
    else
        c1 = w - c0 - reserve;
    // The names show whole where the values keep room for a few characters and their
    // button, and a long value shows whole too where the names leave room for it. What does
    // not fit is cut with an ellipsis.
    const int room = w - reserve;
    const int least = std::min(std::max(room / 2, 26), ButtonWidth + 40);
    if (c0 < names) {
        c0 = names;
        c1 = room - names;
    }
    if (c1 < least) {
        c0 = std::max(room - least, 26);
        c1 = std::max(room - c0, 26);
    }
    if (c1 < values && room - values >= names) {
        c0 = room - values;
        c1 = values;
    }
    if (c0 == cw[0] && c1 == cw[1])
        return;
    cw[0] = c0;
    cw[1] = c1;
    if (!FEdtTxt->isHidden()) {
        const TPropBase* item = CurrentItem();
        const bool spin = item && FGrid.Col == 1
                          && (item->PropType == TPropBase::pkVal || item->PropType == TPropBase::pkTxtMultiLine);
        FEdtTxt->setGeometry(cw[0] + 1, FEdtTxt->y(), spin ? cw[1] - ButtonWidth : cw[1], FEdtTxt->height());
    } else if (!FChoiceList->isHidden()) {
        FChoiceList->setGeometry(cw[0] + 1, FChoiceList->y(), cw[1], FChoiceList->height());
    }
    FView->Refresh();
}

void TDlgProp::SyncScroll()
{
    const int perPage = std::max(1, FView->height() / (FGrid.DefaultRowHeight + FGrid.GridLineWidth));
    FScroll->setRange(0, std::max(0, FGrid.RowCount - perPage));
    FScroll->setPageStep(perPage);
    // The rows' width follows the bar.
    if (const bool need = FGrid.RowCount > perPage; FScroll->isHidden() == need) {
        FScroll->setVisible(need);
        FormResize();
    }
}

void TDlgProp::GridScrolled(int topRow)
{
    FGrid.TopRow = topRow;
    if (ShownObj) {
        HideEditors();
        FGrid.BtnDown = false;
    }
    FView->update();
}

void TDlgProp::PlaceEditor(int kind, const QString& text)
{
    const QRect cell = FGrid.CellRect(1, FGrid.Row);
    const bool spin = kind == TPropBase::pkVal || kind == TPropBase::pkTxtMultiLine;
    FEdtTxt->setGeometry(cell.x(), cell.y(), spin ? cell.width() - ButtonWidth : cell.width(), cell.height());
    FEdtTxt->setText(text);
    FEdtTxt->show();
    FEdtTxt->setFocus();
}

void TDlgProp::OpenChoiceList(TPropBase& item, const QRect& cell)
{
    FChoiceList->clear();
    int height = 0;
    if (auto* c = dynamic_cast<TPropComboTxt*>(&item)) {
        if (c->List.isEmpty())
            for (int i = 0; i < c->ChoiceCount; ++i)
                c->List << Msg(c->MsgBase + i);
        FChoiceList->addItems(c->List);
        FChoiceList->setCurrentRow(c->ItemIndex);
    } else if (auto* v = dynamic_cast<TPropComboVal*>(&item)) {
        PropFill::FillComboValList(*v);
        FChoiceList->addItems(v->List);
        FChoiceList->setCurrentRow(v->ItemIndex);
    } else if (auto* b = dynamic_cast<TPropComboBmp*>(&item)) {
        // The row's image list, or the library's pictures named by the row's stem.
        for (int i = 0; i < b->BmpCount; ++i) {
            auto* it = new QListWidgetItem(FChoiceList);
            const QImage pic = b->Images ? (i < b->Images->size() ? b->Images->at(i) : QImage())
                                         : TKivRes::Bitmap(b->ResStem + QString::number(i + 1));
            if (!pic.isNull())
                it->setIcon(QIcon(QPixmap::fromImage(pic)));
        }
        FChoiceList->setCurrentRow(b->BmpIndex);
    }
    const int itemHeight = FChoiceList->count() ? FChoiceList->sizeHintForRow(0) : 16;
    height = FChoiceList->count() * itemHeight + (item.PropType == TPropBase::pkComboBmp ? 8 : 4);
    height = std::min(height, FView->height() - (cell.y() + cell.height()));
    FChoiceList->setGeometry(cell.x(), cell.y() + cell.height(), std::max(cell.width(), 50), std::max(height, 0));
    FChoiceList->show();
    FChoiceList->raise();
}

void TDlgProp::GridMouseDown(Qt::MouseButton button, QPoint p)
{
    if (button != Qt::LeftButton || FGrid.RowCount == 0)
        return;
    HideEditors();
    const bool wasDown = FGrid.BtnDown;
    if (wasDown) {
        FGrid.BtnDown = false;
        FView->update();
    }
    if (FSplitCursor) {
        ColDrag = true;
        return;
    }
    const int step = FGrid.DefaultRowHeight + FGrid.GridLineWidth;
    const int row = FGrid.TopRow + p.y() / step;
    const int col = p.x() < FGrid.ColWidths[0] + FGrid.GridLineWidth ? 0 : 1;
    if (p.y() < 0 || row >= FGrid.RowCount || p.x() >= FGrid.ColWidths[0] + FGrid.ColWidths[1] + 2) {
        FView->update();
        return;
    }
    FGrid.SetCurrent(col, row);
    DownCol = col;
    DownRow = row;
    TPropBase* item = CurrentItem();
    if (!item)
        return;
    const QRect cell = FGrid.CellRect(1, row);
    const QRect btn(cell.right() - ButtonWidth + 1, cell.top(), ButtonWidth, cell.height());
    const bool onBtn = btn.contains(p);
    const bool upper = p.y() < cell.top() + 9;
    if (col == 0) {
        if (auto* g = dynamic_cast<TPropParent*>(item)) {
            g->SetExpand(g->Open ? 0 : 1);
            FGrid.GetRowCount();
            FGrid.SetTreeToGrid();
            FormResize();
            SyncScroll();
        }
    } else {
        switch (item->PropType) {
        case TPropBase::pkText:
        case TPropBase::pkTextVal:
            PlaceEditor(item->PropType, item->GetText());
            break;
        case TPropBase::pkVal: {
            auto* v = static_cast<TPropVal*>(item);
            FGrid.BtnDown = onBtn;
            if (onBtn) {
                v->UpPressed = upper ? 1 : 0;
                const qint32 was = v->GetValue();
                v->SetValue(was + (upper ? 1 : -1));
                if (v->GetValue() != was)  // at its limit the row changes nothing
                    GridToObj();
            } else {
                PlaceEditor(item->PropType, QString::number(v->GetValue()));
            }
            break;
        }
        case TPropBase::pkTxtMultiLine: {
            auto* m = static_cast<TPropTxtMultiLine*>(item);
            FGrid.BtnDown = onBtn;
            if (onBtn) {
                m->UpPressed = upper ? 1 : 0;
                PropFill::SelectTextLine(*m, m->LineIndex + (upper ? -1 : 1));
                GridToObj();
            } else {
                PlaceEditor(item->PropType, item->GetText());
            }
            break;
        }
        case TPropBase::pkComboTxt:
        case TPropBase::pkComboVal:
        case TPropBase::pkComboBmp:
            // A second press on the open list's button closes it.
            if (!wasDown)
                FGrid.BtnDown = onBtn;
            if (FGrid.BtnDown && !wasDown)
                OpenChoiceList(*item, cell);
            break;
        case TPropBase::pkBmpDlg:
            if (onBtn) {
                auto* b = static_cast<TPropBmpDlg*>(item);
                FGrid.BtnDown = true;
                // The folder every picture dialog of the editor shares.
                TPageHost* host = FPage ? FPage->Host() : nullptr;
                TFileDlg dlg(TFileDlg::Open, QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
                dlg.InitialDir = host ? host->PicFolder() : QString();
                const bool chosen = dlg.Execute(this);
                FGrid.BtnDown = false;
                if (chosen) {
                    if (host)
                        host->SetPicFolder(dlg.InitialDir);
                    b->FileName = WideToAnsiNew(dlg.FileName);
                    GridToObj();
                }
                FGrid.SetCurrent(1, row);
            }
            break;
        case TPropBase::pkFontDlg:
            if (onBtn) {
                auto* f = static_cast<TPropFontDlg*>(item);
                FGrid.BtnDown = true;
                QFontDialog dlg(this);
                dlg.setCurrentFont(f->Font);
                const bool ok = UiSeams::ExecDialog(dlg) == QDialog::Accepted;
                FGrid.BtnDown = false;
                if (ok) {
                    f->Font.setFamily(dlg.currentFont().family());
                    f->Font.setPointSize(dlg.currentFont().pointSize());
                    GridToObj();
                }
                FGrid.SetCurrent(1, row);
            }
            break;
        default:
            break;
        }
    }
    if (FGrid.Col == 0)
        FGrid.SetCurrent(1, FGrid.Row);
    FView->update();
}

void TDlgProp::GridMouseUp(QPoint)
{
    if (FSplitCursor) {
        ColDrag = false;
        return;
    }
    if (FGrid.RowCount > 0)
        FGrid.SetCurrent(DownCol, std::min(DownRow, FGrid.RowCount - 1));
    const TPropBase* item = CurrentItem();
    if (item && FGrid.Col == 1 && FGrid.BtnDown
        && (item->PropType == TPropBase::pkVal || item->PropType == TPropBase::pkTxtMultiLine)) {
        FGrid.BtnDown = false;
        FView->update();
    }
}

void TDlgProp::GridMouseMove(QPoint p)
{
    if (FGrid.RowCount == 0)
        return;
    int* cw = FGrid.ColWidths;
    if (!ColDrag) {
        FSplitCursor = p.x() >= cw[0] - 3 && p.x() <= cw[0] + 3;
        FView->setCursor(FSplitCursor ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    const int d = cw[0] - p.x();
    if ((cw[0] < 26 && d > 0) || (cw[1] < 26 && d < 0))
        return;
    cw[0] = p.x();
    cw[1] += d;
    FView->update();
}

void TDlgProp::GridKeyDown(int key)
{
    const TPropBase* item = CurrentItem();
    if (item && FGrid.Col == 0 && item->PropType == TPropBase::pkGroup)
        FGrid.SetCurrent(1, FGrid.Row);
    if (FGrid.RowCount == 0)
        return;
    // An open choice list steps through its entries; Enter takes one, Escape closes it.
    if (!FChoiceList->isHidden()) {
        const int n = FChoiceList->count(), at = FChoiceList->currentRow();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && n > 0)
            FChoiceList->setCurrentRow(std::clamp(at + (key == Qt::Key_Up ? -1 : 1), 0, n - 1));
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0) {
            TPropBase* chosen = CurrentItem();
            ChoiceTaken(at);
            ChoiceListMouseUp(chosen);
        } else if (key == Qt::Key_Escape) {
            HideEditors();
            FGrid.BtnDown = false;
            FView->update();
        }
        return;
    }
    const int perPage = std::max(1, FView->height() / (FGrid.DefaultRowHeight + FGrid.GridLineWidth));
    int row = FGrid.Row;
    switch (key) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= perPage; break;
    case Qt::Key_PageDown: row += perPage; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = FGrid.RowCount - 1; break;
    case Qt::Key_Escape: {
        const QScopedValueRollback letGo(FLettingGo, true);
        FRefused = false;
        HideEditors();  // the value typed is let go
        return;
    }
    default:
        return;
    }
    // A value being typed is taken before the row changes.
    EdtTxtExit();
    HideEditors();
    row = std::clamp(row, 0, FGrid.RowCount - 1);
    FGrid.SetCurrent(1, row);
    DownCol = 1;
    DownRow = row;
    if (row < FGrid.TopRow)
        FScroll->setValue(row);
    else if (row >= FGrid.TopRow + perPage)
        FScroll->setValue(row - perPage + 1);
    FView->update();
}

void TDlgProp::ChoiceTaken(int index)
{
    TPropBase* item = CurrentItem();
    if (!item || index < 0)
        return;
    // The entry the row shows chosen again changes nothing: nothing is written.
    const auto* ct = dynamic_cast<const TPropComboTxt*>(item);
    const auto* cv = dynamic_cast<const TPropComboVal*>(item);
    const auto* cb = dynamic_cast<const TPropComboBmp*>(item);
    const bool same = (ct && ct->ItemIndex == index) || (cv && cv->ItemIndex == index) || (cb && cb->BmpIndex == index);
    // A choice the row's rule refuses (a level no password carries) is told and not taken.
    if (same || (ShownObj && Refuse(*item, QString::number(cv ? qint64(cv->ValOffset) + index : index)))) {
        FRefused = false;
        FGrid.BtnDown = false;
        KeepFocusFrom(FChoiceList);
        FChoiceList->hide();
        FView->update();
        return;
    }
    if (auto* c = dynamic_cast<TPropComboTxt*>(item)) {
        const QString label = item->WideName.isEmpty() ? AnsiToWideNew(item->Name) : item->WideName;
        if (label == Msg(452) || label == Msg(453))
            FormatChanged = true;
        c->ItemIndex = index;
        c->SetText(index < c->List.size() ? c->List[index] : QString());
        c->List.clear();
    } else if (auto* v = dynamic_cast<TPropComboVal*>(item)) {
        v->ItemIndex = index;
        v->SetText(QString::number(qint64(v->ValOffset) + index));
        v->List.clear();
    } else if (auto* b = dynamic_cast<TPropComboBmp*>(item)) {
        b->BmpIndex = index;
    }
    GridToObj();
    FGrid.BtnDown = false;
    KeepFocusFrom(FChoiceList);
    FChoiceList->hide();
    FView->update();
}

void TDlgProp::ChoiceListMouseUp(TPropBase* item)
{
    if (!item || !ShownObj)
        return;
    if (auto* c = dynamic_cast<TPropComboTxt*>(item))
        c->SetText(Msg(c->MsgBase + c->ItemIndex));
    else if (auto* v = dynamic_cast<TPropComboVal*>(item))
        v->SetText(QString::number(qint64(v->ValOffset) + v->ItemIndex));
    const auto at = std::find(FGrid.VisItems.begin(), FGrid.VisItems.end(), item);
    if (at != FGrid.VisItems.end())
        FView->update(FGrid.CellRect(1, int(at - FGrid.VisItems.begin())));
}

void TDlgProp::FormActivate()
{
    if (TPageHost* host = FPage && FPage->Host() ? FPage->Host() : TPageHost::Current())
        host->tbPointToClick();
    if (ShownObj)
        ObjToGrid();
    if (FPage)
        FPage->IgnoreMouse = 0;
}

bool TDlgProp::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && isFloating())
        FormActivate();
    // The title looks the same in an inactive window when the palette does: the change goes
    // on to the widgets that act on it.
    if (StillLook::IsActivation(e) && StillLook::SameActive(*this)) {
        StillLook::PassOn(*this, e);
        return true;
    }
    return QDockWidget::event(e);
}

bool TDlgProp::eventFilter(QObject* watched, QEvent* e)
{
    // The tab widget paints itself whole, and the window under it, at each layout request,
    // though a new minimum width of the grid moves nothing in it: it paints when its tab bar
    // or its page moved.
    if (watched != FPages || e->type() != QEvent::LayoutRequest || FPagesLayout || !FPages->isVisible()
        || FPages->testAttribute(Qt::WA_UpdatesDisabled))
        return QDockWidget::eventFilter(watched, e);
    QWidget* bar = FPages->tabBar();
    QWidget* page = FView->parentWidget()->parentWidget();
    const QRect barWas = bar->geometry(), pageWas = page->geometry();
    FPagesLayout = true;
    FPages->setAttribute(Qt::WA_UpdatesDisabled);
    QCoreApplication::sendEvent(FPages, e);
    FPages->setAttribute(Qt::WA_UpdatesDisabled, false);
    FPagesLayout = false;
    if (bar->geometry() != barWas || page->geometry() != pageWas)
        FPages->update();
    return true;
}

void TDlgProp::closeEvent(QCloseEvent* e)
{
    EdtTxtExit();
    QDockWidget::closeEvent(e);
    emit Closed();
}
