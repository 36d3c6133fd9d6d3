// The main window's own settings: program folder, "Kve.ini", languages, the docking
// layout of its tool windows and the small forms of the Help menu.
#include "shell/TVhm.h"
#include "shell/TFrameTreeView.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TKivBtnBase.h"
#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "pages/TImagePage.h"
#include "appui/TLangHost.h"
#include "appui/TLangTable.h"
#include "inspector/TDlgProp.h"
#include "pages/THmPage.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "shell/TAboutBox.h"
#include "shell/TDocOpener.h"
#include "shell/THelpWnd.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TKveIni.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TToolWinPlace.h"

#include <QApplication>
#include <QDir>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSerialPort>
#include <QToolBar>

// ---- Program folder, settings files, languages, docking layout, small forms -----------

void TVhm::GetAppDir()
{
    AppDir = AppFolders::AppDir();
}

bool TVhm::ReadKveIni()
{
    TKveIni k;
    if (!k.Read(TKveIni::ReadPath(), AppDir, AppFolders::UserFile(QStringLiteral("Log"))))
        return false;
    if (k.Version)
        PrjVersion = *k.Version;
    if (k.ComPort)
        ComPortNo = *k.ComPort;
    if (k.Baud && *k.Baud > 0) {
        MMICom->setBaudRate(*k.Baud);
        MMICom->setParity(QSerialPort::EvenParity);
        MMICom->setStopBits(QSerialPort::OneStop);
        MMICom->setDataBits(QSerialPort::Data7);
    }
    // Size first, then the state, so a maximised window still knows its size.
    if (k.Width && k.Height && *k.Width > 0 && *k.Height > 0) {
        // Centred on the screen, as the designed size is: the place it takes again when
        // a maximised window is restored.
        QSize size(std::clamp(*k.Width, 200, 16384), std::clamp(*k.Height, 150, 16384));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            size = size.boundedTo(avail.size());
            resize(size);
            move(avail.center() - rect().center());
        } else {
            resize(size);
        }
        FSizeSaved = true;
    }
    if (k.WindowState)
        setWindowState(*k.WindowState == 2   ? Qt::WindowMaximized
                       : *k.WindowState == 1 ? Qt::WindowMinimized
                                             : Qt::WindowNoState);
    if (k.Path)
        OpenDlg.InitialDir = *k.Path;
    if (k.BmpPath)
        BmpDlg.InitialDir = *k.BmpPath;
    RecentFiles = k.RecentFiles;
    if (k.FontCht)
        FontCht = *k.FontCht;
    if (k.FontChs)
        FontChs = *k.FontChs;
    if (k.FontEng)
        FontEng = *k.FontEng;
    if (k.FontGen)
        FontGen = *k.FontGen;
    if (k.FontSize && *k.FontSize > 0 && *k.FontSize <= 72) {
        QFont f = font();
        f.setPointSize(*k.FontSize);
        setFont(f);
    }
    if (k.AutoSave)
        AutoSave = *k.AutoSave;
    if (k.SaveTimeInterval)
        SaveTimeInterval = *k.SaveTimeInterval;
    if (k.Language)
        LangIndex = *k.Language;
    if (k.LogNum)
        LogCounter = *k.LogNum;
    return true;
}

bool TVhm::WriteKveIni()
{
    TKveIni k;
    k.Version = CurVersion;
    k.ComPort = ComPortNo;
    k.Baud = int(MMICom->baudRate());
    k.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    // A maximised window keeps the size it is restored to.
    const QSize normal = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
    k.Width = normal.isValid() && !normal.isEmpty() ? normal.width() : width();
    k.Height = normal.isValid() && !normal.isEmpty() ? normal.height() : height();
    k.Path = OpenDlg.InitialDir;
    k.BmpPath = BmpDlg.InitialDir;
    k.RecentFiles = RecentFiles;
    k.FontCht = FontCht;
    k.FontChs = FontChs;
    k.FontEng = FontEng;
    k.FontGen = FontGen;
    k.FontSize = font().pointSize();
    k.AutoSave = AutoSave;
    k.SaveTimeInterval = SaveTimeInterval;
    k.Language = LangIndex;
    k.LogNum = LogCounter;
    // A settings file that cannot be written keeps its last whole version and is named;
    // the tool bar's place is kept with the settings it belongs to.
    const auto told = [](const QString& file) {
        UiSeams::MessageBox(WithWriteCause(MsgText(632).arg(ShownPath(file)), TSafeFile::LastError()));
        return false;
    };
    if (!k.Write(TKveIni::WritePath()))
        return told(TKveIni::WritePath());
    IniFile loc = TToolWinPlace::OpenLocIni();
    TToolWinPlace::Of(this, EditToolBar).Write(loc, QStringLiteral("ToolBar1"));
    if (!loc.UpdateFile())
        return told(loc.FileName());
    return true;
}

QList<QToolBar*> TVhm::ToolBars() const
{
    return {EditToolBar, ObjToolBar, GeomToolBar, PosTooBar, PostSetToolBar};
}

void TVhm::LoadToolBarPos()
{
    const IniFile loc = TToolWinPlace::OpenLocIni();
    const TToolWinPlace p = TToolWinPlace::Read(loc, QStringLiteral("ToolBar1"), EditToolBar->size());
    if (p.Floats()) {
        p.ApplyFloating(EditToolBar);
    } else if (EditToolBar->isWindow()) {
        // No place of the user's on a screen: back to its designed place, first in the area.
        EditToolBar->setWindowFlags(Qt::Widget);
        const QList<QToolBar*> bars = ToolBars();
        auto before = std::find_if(bars.begin() + 1, bars.end(), [this](QToolBar* bar) {
            return toolBarArea(bar) == ControlBar1 && !bar->isWindow();
        });
        if (before != bars.end())
            insertToolBar(*before, EditToolBar);
        else
            addToolBar(ControlBar1, EditToolBar);
    }
    EditToolBar->setVisible(p.Visible);
}

void TVhm::TakeDownToolWin(QPointer<QDockWidget>& window, bool keep)
{
    if (!window)
        return;
    if (auto* tree = qobject_cast<TFrameTreeView*>(window.data()); keep && tree && !FSparePageTree) {
        tree->Park();
        FSparePageTree = tree;
    } else if (auto* inspector = qobject_cast<TDlgProp*>(window.data()); keep && inspector && !FSpareInspector) {
        inspector->Park();
        FSpareInspector = inspector;
    } else {
        delete window.data();
    }
    window = nullptr;
}

void TVhm::SaveToolWin(QPointer<QDockWidget>& window, const QString& section, IniFile& ini, bool keep)
{
    if (!window)
        return;
    TToolWinPlace::Of(this, window).Write(ini, section);
    TakeDownToolWin(window, keep);
}

void TVhm::SaveDockLayout()
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    const QList<TToolWinPlace> places = TToolWinPlace::Of(this, ToolBars());
    for (int i = 0; i < places.size(); ++i)
        places[i].Write(loc, QStringLiteral("ToolBar%1").arg(i + 1));
    loc.WriteBool(QStringLiteral("MessageShow"), QStringLiteral("Float"), MsgShowFloat);
    // Both measured before either is taken down: the one left would fill the column.
    if (FPageTree)
        TToolWinPlace::Of(this, FPageTree).Write(loc, QStringLiteral("TreeViewPage"));
    if (FObjInspector)
        TToolWinPlace::Of(this, FObjInspector).Write(loc, QStringLiteral("ObjInspector"));
    // Kept for the next LoadDockLayout: a project closes and the next one opens.
    TakeDownToolWin(FPageTree, true);
    TakeDownToolWin(FObjInspector, true);
    loc.UpdateFile();
}

void TVhm::LoadDockLayout()
{
    const IniFile loc = TToolWinPlace::OpenLocIni();
    MmCopyAll->setEnabled(true);
    for (QAction* item : {StandTbarSet, ObjTBarSet, GeomTBarSet, PosTBarSet, PostTBarSet})
        item->setEnabled(true);
    for (QAction* item : {ObjTBarSet, GeomTBarSet, PosTBarSet})
        item->setChecked(true);
    const QList<QToolBar*> bars = ToolBars();
    QList<TToolWinPlace> places;
    for (int i = 0; i < bars.size(); ++i)
        places << TToolWinPlace::Read(loc, QStringLiteral("ToolBar%1").arg(i + 1), bars[i]->size());
    TToolWinPlace::ArrangeToolBars(this, bars, places);
    MsgShowFloat = loc.ReadBool(QStringLiteral("MessageShow"), QStringLiteral("Float"), true);
    if (!PgFormList.isEmpty()) {
        MmTreeView->setChecked(loc.ReadBool(QStringLiteral("TreeViewPage"), QStringLiteral("Visible"), true));
        // A tree kept from before shows the pages of now; a new one was built with them.
        if (!ShowToolWin(FPageTree, MmTreeView, MakePageTree, QStringLiteral("TreeViewPage"), loc, false)
            && FrameTreeView)
            FrameTreeView->RefreshTree();
        MmObjInspector->setChecked(loc.ReadBool(QStringLiteral("ObjInspector"), QStringLiteral("Visible"), true));
        ShowToolWin(FObjInspector, MmObjInspector, MakeObjInspector, QStringLiteral("ObjInspector"), loc, false);
        PlaceToolWins(loc);
    }
}

TToolWinPlace TVhm::ToolWinPlace(const IniFile& ini, const QString& section, const QDockWidget* window) const
{
    TToolWinPlace p = TToolWinPlace::Read(ini, section, window->size());
    // The item is ticked: the window shows, whatever the file held.
    p.Visible = true;
    if (!p.Saved) {
        // No place of the user's: docked at the right of the pages, the tree above the
        // inspector.
        p.Location = false;
        p.Left = 0;
        p.Top = section == QLatin1String("ObjInspector") ? 1 : 0;
        p.Width = DefaultToolWinWidth;
        p.Height = -1;
    }
    return p;
}

void TVhm::PlaceToolWins(const IniFile& ini)
{
    struct TDocked {
        QDockWidget* Window;
        TToolWinPlace Place;
    };
    QList<TDocked> docked;
    for (const auto& [window, section] : {std::pair{FPageTree.data(), QStringLiteral("TreeViewPage")},
                                          std::pair{FObjInspector.data(), QStringLiteral("ObjInspector")}}) {
        if (!window)
            continue;
        window->setAllowedAreas(PanelTreeView);
        const TToolWinPlace p = ToolWinPlace(ini, section, window);
        if (p.Location)
            p.Apply(this, window, PanelTreeView);
        else
            docked.append({window, p});
    }
    FDockedSizes.clear();
    if (docked.isEmpty())
        return;
    // In the column from top to bottom as saved, each at its saved height.
    std::stable_sort(docked.begin(), docked.end(),
                     [](const TDocked& a, const TDocked& b) { return a.Place.Top < b.Place.Top; });
    for (const TDocked& d : std::as_const(docked)) {
        if (d.Window->isFloating() && dockWidgetArea(d.Window) == Qt::NoDockWidgetArea)
            addDockWidget(PanelTreeView, d.Window);
        d.Window->setFloating(false);
        removeDockWidget(d.Window);
    }
    addDockWidget(PanelTreeView, docked[0].Window, Qt::Vertical);
    for (int i = 1; i < docked.size(); ++i)
        splitDockWidget(docked[i - 1].Window, docked[i].Window, Qt::Vertical);
    for (const TDocked& d : std::as_const(docked)) {
        d.Window->show();
        FDockedSizes.append({d.Window, d.Place.Width, d.Place.Height});
    }
    ApplyDockedSizes();
}

void TVhm::ApplyDockedSizes()
{
    QList<QDockWidget*> windows;
    QList<int> heights;
    int width = -1;
    bool allHeights = true;
    for (const TDockedSize& s : std::as_const(FDockedSizes)) {
        if (!s.Window || s.Window->isFloating() || s.Window->isHidden())
            return;  // the user moved them since
        windows << s.Window;
        heights << s.Height;
        allHeights = allHeights && s.Height > 0;
        width = std::max(width, s.Width);
    }
    if (windows.isEmpty())
        return;
    if (width > 0)
        resizeDocks({windows[0]}, {std::min(width, this->width() / 2)}, Qt::Horizontal);
    if (windows.size() < 2)
        return;
    if (!allHeights) {
        // The tree a third of the column, the inspector the rest.
        const int column = std::max(centralWidget()->height(), 300);
        heights = {column / 3, column - column / 3};
    }
    resizeDocks(windows, heights, Qt::Vertical);
}

bool TVhm::ShowToolWin(QPointer<QDockWidget>& window, QAction* item, const TToolWinMaker& make,
                       const QString& section, const IniFile& ini, bool place)
{
    if (!item->isChecked()) {
        delete window.data();
        window = nullptr;
        return false;
    }
    const bool made = !window && make;
    if (made)
        window = make(this);
    if (!window)
        return false;
    window->setAllowedAreas(PanelTreeView);
    if (place) {
        const TToolWinPlace p = ToolWinPlace(ini, section, window);
        if (p.Location)
            p.Apply(this, window, PanelTreeView);
        else
            PlaceToolWins(ini);
    }
    // A floating one waits for the main window to be on screen (ShowWaitingToolWins).
    if (!window->isFloating() || TToolWinPlace::OwnerOnScreen(this))
        window->show();
    return made;
}

void TVhm::ShowWaitingToolWins()
{
    if (!TToolWinPlace::OwnerOnScreen(this))
        return;
    const std::pair<QDockWidget*, QAction*> tools[] = {{FPageTree.data(), MmTreeView},
                                                       {FObjInspector.data(), MmObjInspector}};
    for (const auto& [window, item] : tools) {
        if (!window || !window->isFloating() || !window->isHidden() || !item->isChecked())
            continue;
        TToolWinPlace::KeepAbove(this, window);
        window->show();
        TToolWinPlace::FitFrameOnScreen(window);
    }
}

void TVhm::ShowPageTree()
{
    ShowToolWin(FPageTree, MmTreeView, MakePageTree, QStringLiteral("TreeViewPage"),
                TToolWinPlace::OpenLocIni());
}

void TVhm::ShowObjInspector()
{
    ShowToolWin(FObjInspector, MmObjInspector, MakeObjInspector, QStringLiteral("ObjInspector"),
                TToolWinPlace::OpenLocIni());
}

void TVhm::MmTreeViewClick(QObject*)
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    if (MmTreeView->isChecked()) {
        MmTreeView->setChecked(false);
        SaveToolWin(FPageTree, QStringLiteral("TreeViewPage"), loc);
        loc.WriteBool(QStringLiteral("TreeViewPage"), QStringLiteral("Visible"), false);
        loc.UpdateFile();
    } else {
        MmTreeView->setChecked(true);
        ShowToolWin(FPageTree, MmTreeView, MakePageTree, QStringLiteral("TreeViewPage"), loc);
    }
}

void TVhm::MmObjInspectorClick(QObject*)
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    if (MmObjInspector->isChecked()) {
        MmObjInspector->setChecked(false);
        SaveToolWin(FObjInspector, QStringLiteral("ObjInspector"), loc);
        loc.WriteBool(QStringLiteral("ObjInspector"), QStringLiteral("Visible"), false);
        loc.UpdateFile();
    } else {
        MmObjInspector->setChecked(true);
        ShowToolWin(FObjInspector, MmObjInspector, MakeObjInspector, QStringLiteral("ObjInspector"), loc);
    }
}

void TVhm::KeepOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || isMaximized() || isFullScreen() || isMinimized())
        return;
    const QRect avail = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize most = (avail.size() - frame).expandedTo(QSize(1, 1));
    if (width() > most.width() || height() > most.height())
        resize(size().boundedTo(most));
    const QRect outer = frameGeometry();
    const int x = std::clamp(outer.left(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top())
        move(x, y);
}

void TVhm::ShowMsgWindow(const QStringList& shown)
{
    // A copy: the findings kept for the window's first showing come back here, and are
    // cleared below before they are shown.
    const QStringList findings = shown;
    if (findings.isEmpty())
        return;
    // Before the main window is on screen, placed over it and raised again once it is.
    if (!isVisible())
        FPendingFindings = findings;
    else
        FPendingFindings.clear();
    if (!FrmMsgShow) {
        FrmMsgShow = new TFrmMsgShow(this);
        connect(FrmMsgShow, &TFrmMsgShow::FloatChanged, this, [this](bool floating) { MsgShowFloat = floating; });
    }
    FrmMsgShow->ShowFindings(MsgText(47), findings, MsgShowFloat);
}

namespace {
// The kind names a page's objects carry (status bar, listings) in the language now set; a
// button's also names its action, as the page names it when it reads the button.
void RenameObjects(const TVhm& vhm, THmPage& page)
{
    if (!page.ObjList)
        return;
    for (const auto& o : *page.ObjList) {
        if (!o)
            continue;
        vhm.SetObjTypeName(o.get());
        if (auto* btn = ObjAs<TKivBtnBase>(o.get()); btn && o->ObjType == 13) {
            btn->InfoTxt = vhm.ButtonTypeName();
            if (const int msg = TKivBtnBase::KindMsg(btn->BtnKind, vhm.PanelModel))
                btn->InfoTxt += QLatin1Char('[') + MsgText(msg) + QLatin1Char(']');
        }
    }
}
}

void TVhm::LanguageItemsChecked(int langIndex)
{
    const QList<QAction*> items = MmLangSet->menu()->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == langIndex);
}

void TVhm::SelectLanguage()
{
    if (LangIndex < 0)
        LangIndex = TLangTable::FromSystemLangId(SystemLangId(), LangIndex);
    // The designed items: 0 Traditional, 1 Simplified, every other index English; a
    // negative index checks nothing.
    for (QAction* item : {MmLangCht, MmLangChs, MmLangEng, MmLangGen, MmLangRus})
        item->setChecked(false);
    if (LangIndex >= 0)
        (LangIndex == 0 ? MmLangCht : LangIndex == 1 ? MmLangChs : MmLangEng)->setChecked(true);
    const QString& face = LangIndex == 0 ? FontCht : LangIndex == 1 ? FontChs : LangIndex == 3 ? FontGen : FontEng;
    if (!face.isEmpty()) {
        QFont f = font();
        f.setFamily(face);
        setFont(f);
    }
    LoadMessageTable();
}

void TVhm::MmLangSetClick(QObject*)
{
    // The menu lists the installed language files; an item's position is the index it sets.
    const QStringList files = TLangFile::LanguageFiles(AppDir);
    const QList<QAction*> items = MmLangSet->menu()->actions();
    for (int i = 0; i < files.size() && i < items.size(); ++i) {
        items[i]->setText(TLangFile(AppFolders::DataFile(files[i])).EngName());
        SetTag(items[i], i);
        items[i]->setVisible(true);
    }
    LanguageItemsChecked(LangIndex);
}

void TVhm::MmLangChtClick(QObject* Sender)
{
    const int index = Tag(Sender);
    // The language already shown: nothing to load again.
    if (index == LangIndex) {
        LanguageItemsChecked(LangIndex);
        return;
    }
    // The language is the new one before any form takes its texts: the first form loads
    // the new language's messages, the others find them loaded.
    LangIndex = index;
    ApplyLanguageFile(this, index);
    for (QWidget* form : QApplication::topLevelWidgets()) {
        if (form == this || form->objectName().isEmpty() || qobject_cast<QMenu*>(form)
            || qobject_cast<QDockWidget*>(form) || qobject_cast<QMdiSubWindow*>(form)
            || form->windowType() == Qt::Popup || form->windowType() == Qt::ToolTip)
            continue;
        ApplyLanguageFile(form, index);
    }
    // A language without its file still takes its messages.
    RefreshMessageTable();
    // One program name, in the new language.
    AppTitle = MsgText(32);
    if (EditMode == 2)
        setWindowTitle(UserMenuCaption());
    else
        setWindowTitle(PrjName.isEmpty() ? AppTitle : PrjName + QStringLiteral(" - ") + AppTitle);
    LanguageItemsChecked(LangIndex);
    if (!PgDataList.empty())
        ShowPrjStatus();
    for (QDockWidget* tool : {FPageTree.data(), FObjInspector.data()})
        if (tool)
            ApplyLanguageFile(tool, LangIndex);
    if (FrameTreeView)
        FrameTreeView->FormShow(this);
    if (FrmMsgShow)
        FrmMsgShow->setWindowTitle(MsgText(47));
    if (EditMode == 3 && HmPage)
        TbMemo_Lab->setText(MsgText(TbBmp->isChecked() ? 93 : 92));
    for (THmPage* page : std::as_const(PgFormList)) {
        ApplyLanguageFile(page, LangIndex);
        RenameObjects(*this, *page);
    }
    // The start-up and user-menu windows, captioned in the new language as they are opened.
    for (TImagePage* page : std::as_const(UserMenuPages)) {
        ApplyLanguageFile(page, LangIndex);
        page->setWindowTitle(UserMenuPageCaption(page->UserMenuIndex));
        RenameObjects(*this, *page);
    }
    if (FirstPage) {
        ApplyLanguageFile(FirstPage, LangIndex);
        FirstPage->setWindowTitle(MsgText(270));
        RenameObjects(*this, *FirstPage);
    }
    // The status bar and the inspector show the selection's texts at once, not when the
    // next object is chosen.
    VhmStaBar->SetPanelText(0, QString());
    if (EditMode == 3 && HmPage && !HmPage->SelList.empty())
        ShowStatus(1, HmPage->ObjStatusText(*HmPage->SelList.back()));
    if (auto* inspector = qobject_cast<TDlgProp*>(FObjInspector.data()))
        inspector->FormShow();
    // An open guide turns to the new language's, titled by it (the language files name no
    // caption for it); without that guide the window goes.
    if (THelpWnd* help = THelpWnd::Current()) {
        const QString path = TDocOpener::FindInstalled(TDocOpener::HelpFile(LangIndex));
        if (path.isEmpty() || !help->ShowFile(path))
            help->close();
    }
}

QString TVhm::UserMenuCaption() const
{
    return AppTitle + QStringLiteral(" - ") + MsgText(194);
}

void TVhm::MmWriteLanClick(QObject*)
{
    SetTag(this, LangIndex);
    TLangFile::WriteLanFile(this, LangIndex);
}

void TVhm::MmVersionClick(QObject*)
{
    TAboutBox box(this, LangIndex);
    UiSeams::ExecDialog(box);
}

void TVhm::KveHelpClick(QObject*)
{
    HelpFile = AppDir + TDocOpener::HelpFile(LangIndex);
    // The guide is HTML; a window of the editor shows it, as no help viewer of the
    // desktop reads it under its name.
    const QString path = TDocOpener::FindInstalled(TDocOpener::HelpFile(LangIndex));
    if (path.isEmpty())
        return;
    THelpWnd* wnd = THelpWnd::Open(this);
    if (!wnd->ShowFile(path)) {
        wnd->close();
        UiSeams::MessageBox(QStringLiteral("File not found!"));
        return;
    }
    wnd->show();
    wnd->raise();
    wnd->activateWindow();
}

void TVhm::Change1Click(QObject*)
{
    HelpFile = AppDir + TDocOpener::ChangeLogFile(LangIndex);
    TDocOpener::OpenInstalled(TDocOpener::ChangeLogFile(LangIndex));
}

void TVhm::MmWinFontClick(QObject*)
{
    QFontDialog dlg(font(), this);
    if (UiSeams::ExecDialog(dlg) != QDialog::Accepted)
        return;
    const QFont chosen = dlg.selectedFont();
    setFont(chosen);
    if (MmObjInspector->isChecked() && FObjInspector) {
        FObjInspector->setFont(chosen);
        FObjInspector->update();
    }
    if (MmTreeView->isChecked() && FPageTree) {
        FPageTree->setFont(chosen);
        FPageTree->update();
    }
    update();
}
