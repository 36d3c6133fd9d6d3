// Every command that writes a file besides the project save, against a disk that fails:
// the seam that fails a chosen write and, where the test may mount one, a real full tmpfs.
// Then the project reader on title files of other editors, 0xFF in titles, a project of
// more pages than a project holds, and settings files of junk.
#include "appui/ShowMsg.h"
#include "macros/TDlgMarco.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "print/TBtnLab.h"
#include "print/TBtnLabPrint.h"
#include "print/TPrnSet.h"
#include "print/TSaveAsDlg.h"
#include "print/TShowPagePropDlg.h"
#include "project/TPrjFile.h"
#include "projsettings/TFrmRcp.h"
#include "shell/TKveIni.h"
#include "shell/TVhm.h"
#include "support/AnyTargets.h"
#include "support/RunClock.h"
#include "support/TCodePageScope.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KIV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_TEST_ASAN 1
#endif
#endif

namespace {
using TStep = TSafeFile::TStep;
// The sanitized build keeps freed memory in quarantine: peaks are not measured there.
#ifdef KIV_TEST_ASAN
constexpr bool MemoryMeasured = false;
#else
constexpr bool MemoryMeasured = true;
#endif
using TestFiles::Bytes;
using TestFiles::Put;

const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};
const QByteArray OldBytes = "old file, kept byte for byte\r\n";

class SaveFaultsEveryPathBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::Yes;  // replace the old file, where asked
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Target; });
        UiSeams::SetExecHook([this](QDialog& d) { return Answer(d); });
        Folder = Tmp.path();
    }
    void TearDown() override
    {
        TSafeFile::SetFailHook(nullptr);
        V.reset();
        UiSeams::ResetHooks();
        for (const QString& m : Mounts)
            ::umount2(QFile::encodeName(m).constData(), MNT_DETACH);
    }

    QString P(const QString& name) const { return QDir(Folder).filePath(name); }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }

    void PutDemo(const QString& name = QStringLiteral("Demo"))
    {
        for (const char* ext : DemoExts)
            Put(P(name + QLatin1String(ext)), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
    }
    void NewEditor()
    {
        V.reset();
        V = ShownEditor(0);
        V->LangIndex = 2;
    }
    void Open(const QString& kve)
    {
        Target = kve;
        V->TbOpenClick(nullptr);
    }

    // The dialogs the commands show, answered as a user would; every answer writes Target.
    int Answer(QDialog& d)
    {
        if (auto* pd = qobject_cast<QPrintDialog*>(&d)) {
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(Target);
            return QDialog::Accepted;
        }
        if (auto* set = qobject_cast<TPrnSet*>(&d)) {
            set->SetPrnMode(PrnMode);
            set->PrintBtn->click();
            Results << set->result();
            return set->result();
        }
        if (auto* list = qobject_cast<TShowPagePropDlg*>(&d)) {
            list->BtnSaveAsClick(list->BtnSaveAs);
            return QDialog::Rejected;
        }
        if (auto* as = qobject_cast<TSaveAsDlg*>(&d)) {
            as->SetFormat(Format);
            as->OKBtn->click();
            return as->result();
        }
        if (auto* lab = qobject_cast<TBtnLab*>(&d)) {
            lab->cxTextEdit1->setText(QStringLiteral("RUN"));
            lab->BtnPrinterClick(lab->BtnPrinter);
            return QDialog::Rejected;
        }
        if (auto* rcp = qobject_cast<TFrmRcp*>(&d)) {
            if (Format == TSaveAsDlg::ExcelFile)
                rcp->BtnOutwordClick(nullptr);
            else
                rcp->BtnSaveClick(nullptr);
            return QDialog::Rejected;
        }
        if (auto* macro = qobject_cast<TDlgMarco*>(&d)) {
            macro->tbSaveAsClick(nullptr);
            return QDialog::Rejected;
        }
        return QDialog::Rejected;
    }

    // Mounts a small tmpfs on folder and fills it; false when this test may not mount.
    bool MountFull(const QString& folder, const std::function<void()>& fill)
    {
        if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=4m") != 0)
            return false;
        Mounts << folder;
        fill();
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        return true;
    }

    QTemporaryDir Tmp;
    QString Folder, Target;
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Mounts;
    QList<int> Results;

public:
    int PrnMode = 0, Format = TSaveAsDlg::TextFile;  // how the commands' dialogs are answered
};

// ---- Every output command on a failing disk ------------------------------------------------

struct TOutCase {
    const char* Name;
    const char* File;  // the target in the test folder; a settings file when it ends in ".ini"
    void (*Run)(SaveFaultsEveryPathBounds& t, TVhm& v);
};

class SaveFaultsEveryPathOut : public SaveFaultsEveryPathBounds, public ::testing::WithParamInterface<TOutCase> {
protected:
    QString TargetOf(const TOutCase& c) const
    {
        const QString name = QLatin1String(c.File);
        return name.endsWith(QLatin1String(".ini")) ? AppFolders::UserFile(name) : P(name);
    }
    // Opens the demo project, puts the old file at the target and runs the command.
    void RunCase(const TOutCase& c)
    {
        NewEditor();
        Open(P(QStringLiteral("Demo.kve")));
        ASSERT_FALSE(V->PgDataList.empty()) << Boxes.join(u'\n').toStdString();
        Boxes.clear();
        Results.clear();
        Target = TargetOf(c);
        // The texts in the editor's language, which goes with the editor.
        DiskFull = MsgText(880);
        SavedText = MsgText(28);
        TRunClock clock;
        c.Run(*this, *V);
        RunMs = clock.elapsed();
    }
    QString DiskFull, SavedText;
    qint64 RunMs = 0;
    // The old file as it was, the failure told with the target and its cause, nothing left
    // beside it and nothing said to be done.
    void ExpectKept(const TOutCase& c, const QByteArray& old, const char* how)
    {
        const QString target = TargetOf(c);
        const std::string at = std::string(c.Name) + " (" + how + ")";
        EXPECT_EQ(Bytes(target), old) << at;
        const QString told = Boxes.join(u'|');
        EXPECT_TRUE(told.contains(QStringLiteral("(") + DiskFull)) << at << ": " << told.toStdString();
        // On a full disk the settings file written first is the one named.
        const bool settings = target.endsWith(QLatin1String(".ini"));
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(target)) || told.contains(QFileInfo(target).fileName())
                    || (settings && told.contains(QStringLiteral("Kve.ini"))))
            << at << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(SavedText)) << at;
        EXPECT_FALSE(Results.contains(QDialog::Accepted)) << at << ": a print that failed closed its dialog";
        const QStringList left = QFileInfo(target).dir().entryList(
            {QFileInfo(target).fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << at << ": " << left.join(u' ').toStdString();
    }
};

TEST_P(SaveFaultsEveryPathOut, AFailedWriteKeepsTheOldFileAndNamesTheCause)
{
    const TOutCase& c = GetParam();
    PutDemo();
    // At the first byte and inside the file.
    for (const qint64 byte : {qint64(0), qint64(20)}) {
        Put(TargetOf(c), OldBytes);
        TSafeFile::SetFailHook(TSafeFile::FailAt(QFileInfo(TargetOf(c)).fileName(), TStep::Write, byte));
        RunCase(c);
        V.reset();  // a settings file is written as the editor closes
        TSafeFile::SetFailHook(nullptr);
        ExpectKept(c, OldBytes, byte ? "seam, inside" : "seam, first byte");
    }
    // The same command on a disk that can take it writes the file.
    Put(TargetOf(c), OldBytes);
    RunCase(c);
    V.reset();
    EXPECT_NE(Bytes(TargetOf(c)), OldBytes) << c.Name << ": " << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(Boxes.join(u'|').contains(DiskFull)) << c.Name;
}

// Every output command onto every target that is no plain file: refused at once with the
// target's kind and path, and what is there is left as it was; through a link to a plain
// file, and over a huge sparse file, the command writes.
TEST_P(SaveFaultsEveryPathOut, AnyTargetIsRefusedWithItsKindOrWrittenThroughALink)
{
    const TOutCase& c = GetParam();
    PutDemo();
    for (const TAnyTarget& t : AnyTargetRows()) {
        const std::string at = std::string(c.Name) + " onto " + AnyTargetName(t);
        const QString target = TargetOf(c);
        TAnyTargetMaker maker;
        if (!maker.Make(t, target)) {
            std::cout << "[ skipped  ] " << at << ": cannot be made here\n";
            continue;
        }
        const TAnyTargetMaker::TWas was = TAnyTargetMaker::Was(target);
        RunCase(c);
        const QString kindText = WriteCauseText(t.Cause);
        TRunClock clock;
        V.reset();  // a settings file is written as the editor closes
        // What is refused ends at once; a file written waits for the disk's syncs as well.
        EXPECT_LT(RunMs + clock.elapsed(), t.Cause ? 1000 : 5000) << at;
        const QString told = Boxes.join(u'|');
        if (t.Cause) {
            EXPECT_TRUE(TAnyTargetMaker::Was(target) == was) << at << ": what was there was replaced";
            // Settings written as the editor closes are told in the language it leaves behind.
            EXPECT_TRUE(told.contains(kindText) || told.contains(TSafeFile::CauseText(t.Cause), Qt::CaseInsensitive))
                << at << ": " << told.toStdString();
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(target)) || told.contains(QFileInfo(target).fileName()))
                << at << ": " << told.toStdString();
            EXPECT_FALSE(Results.contains(QDialog::Accepted)) << at << ": a print that failed closed its dialog";
        } else {
            EXPECT_EQ(QFileInfo(target).isSymLink(), t.Link) << at;
            EXPECT_LT(QFileInfo(target).size(), 16 * 1024 * 1024) << at << ": not written: " << told.toStdString();
        }
        const QStringList left = QFileInfo(target).dir().entryList(
            {QFileInfo(target).fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << at << ": " << left.join(u' ').toStdString();
        QFile::remove(target);
        QDir(target).removeRecursively();
    }
}

// A file system that is really full, where the test may mount one (as root).
TEST_P(SaveFaultsEveryPathOut, AFullDiskKeepsTheOldFileAndNamesTheCause)
{
    const TOutCase& c = GetParam();
    const QString target = TargetOf(c);
    const QString folder = QFileInfo(target).absolutePath();
    const bool inProject = folder == QFileInfo(P(QStringLiteral("Demo.kve"))).absolutePath();
    // A settings file's folder is mounted over: the test's other settings go along.
    const QByteArray kveIni = Bytes(TKveIni::WritePath());
    if (!inProject)
        PutDemo();
    const bool mounted = MountFull(folder, [&] {
        if (inProject)
            PutDemo();
        else
            Put(TKveIni::WritePath(), kveIni);
        Put(target, OldBytes);
    });
    if (!mounted)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    RunCase(c);
    V.reset();
    ExpectKept(c, OldBytes, "full tmpfs");
}

// A new file on a read-only disk, where the test may mount one: every route names the
// system's cause, not a missing folder.
TEST_P(SaveFaultsEveryPathOut, AnyPathNewFileOnAReadOnlyDiskNamesTheSystemsCause)
{
    const TOutCase& c = GetParam();
    const QString target = TargetOf(c);
    const QString folder = QFileInfo(target).absolutePath();
    const bool inProject = folder == QFileInfo(P(QStringLiteral("Demo.kve"))).absolutePath();
    if (!inProject)
        PutDemo();
    const QByteArray folderPath = QFile::encodeName(folder);
    if (::geteuid() != 0 || ::mount("tmpfs", folderPath.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    Mounts << folder;
    if (inProject)
        PutDemo();
    QFile::remove(target);
    ASSERT_EQ(::mount(nullptr, folderPath.constData(), nullptr, MS_REMOUNT | MS_RDONLY, "size=4m"), 0);
    RunCase(c);
    // The texts in the editor's language, which goes with the editor.
    const QString readOnly = MsgText(883), noFolder = MsgText(882);
    V.reset();
    // Settings written as the editor closes are told in the language it leaves behind.
    const QString told = Boxes.join(u'|');
    EXPECT_TRUE(told.contains(readOnly) || told.contains(MsgText(883)) || told.contains(QStringLiteral("The disk is read-only.")))
        << c.Name << ": " << told.toStdString();
    EXPECT_FALSE(told.contains(noFolder) || told.contains(MsgText(882))) << c.Name << ": " << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target)) << c.Name;
}

// A folder is offered again only once a file was written there: a failed write keeps none,
// a written one keeps its folder for the commands that remember one.
TEST_P(SaveFaultsEveryPathOut, EveryRouteRemembersAFolderOnlyOnceAFileWasWrittenThere)
{
    const TOutCase& c = GetParam();
    const QString file = QLatin1String(c.File);
    if (file.endsWith(QLatin1String(".ini")))
        GTEST_SKIP() << "settings files are not chosen";
    PutDemo();
    const QString folders = AppFolders::UserFile(QStringLiteral("Folders.ini"));
    auto remembered = [&](const QString& folder) {
        const IniFile ini(folders);
        for (const QString& key : ini.ReadSection(QStringLiteral("Folders")))
            if (ini.ReadString(QStringLiteral("Folders"), key, QString()) == folder)
                return true;
        return false;
    };
    const QString failed = P(QStringLiteral("failed")), written = P(QStringLiteral("written"));
    ASSERT_TRUE(QDir().mkpath(failed) && QDir().mkpath(written));
    TSafeFile::SetFailHook(TSafeFile::FailAt(file, TStep::Write, 0, EACCES));
    NewEditor();
    Open(P(QStringLiteral("Demo.kve")));
    Target = QDir(failed).filePath(file);
    c.Run(*this, *V);
    TSafeFile::SetFailHook(nullptr);
    EXPECT_FALSE(QFileInfo::exists(Target)) << c.Name;
    EXPECT_FALSE(remembered(failed)) << c.Name;
    Target = QDir(written).filePath(file);
    c.Run(*this, *V);
    V.reset();
    EXPECT_TRUE(QFileInfo::exists(Target)) << c.Name << ": " << Boxes.join(u'\n').toStdString();
    // The commands with a chooser of their own kind keep the folder written to.
    static const QStringList remembers = {"page picture", "page list text", "page list workbook", "recipe file",
                                          "recipe workbook", "macro file", "language file"};
    EXPECT_EQ(remembered(written), remembers.contains(QLatin1String(c.Name))) << c.Name;
}

// Each command as the user gives it, up to the file chooser or print dialog answered with the target.
void PrintByPage(SaveFaultsEveryPathBounds& t, TVhm& v)
{
    t.PrnMode = 0;
    v.MmPrintmmPgClick(nullptr);
}
void PrintByKind(SaveFaultsEveryPathBounds& t, TVhm& v)
{
    t.PrnMode = 1;
    v.MmPrintmmPgClick(nullptr);
}
void LabelsPdf(SaveFaultsEveryPathBounds&, TVhm& v)
{
    // The printed strip the program makes at start-up.
    TBtnLabPrint strip;
    BtnLabPrint = &strip;
    v.MmBtnLabelClick(nullptr);
    BtnLabPrint = nullptr;
}
void PagePicture(SaveFaultsEveryPathBounds&, TVhm& v) { v.MmImageToFileClick(nullptr); }
void TextExport(SaveFaultsEveryPathBounds& t, TVhm& v)
{
    t.Format = TSaveAsDlg::TextFile;
    v.MmPgDataSaveClick(nullptr);
}
void SheetExport(SaveFaultsEveryPathBounds& t, TVhm& v)
{
    t.Format = TSaveAsDlg::ExcelFile;
    v.MmPgDataSaveClick(nullptr);
}
void RecipeFile(SaveFaultsEveryPathBounds& t, TVhm& v)
{
    t.Format = TSaveAsDlg::TextFile;
    v.MmRcpClick(nullptr);
}
void RecipeSheet(SaveFaultsEveryPathBounds& t, TVhm& v)
{
    t.Format = TSaveAsDlg::ExcelFile;
    v.MmRcpClick(nullptr);
}
void MacroFile(SaveFaultsEveryPathBounds&, TVhm& v) { v.MmSysMarcoClick(nullptr); }
void LanguageFile(SaveFaultsEveryPathBounds&, TVhm& v) { v.MmWriteLanClick(nullptr); }
void SettingsAtExit(SaveFaultsEveryPathBounds&, TVhm& v) { v.close(); }

INSTANTIATE_TEST_SUITE_P(Commands, SaveFaultsEveryPathOut, ::testing::Values(
    TOutCase{"print by page", "old.pdf", PrintByPage},
    TOutCase{"print by kind", "old.pdf", PrintByKind},
    TOutCase{"button labels", "old.pdf", LabelsPdf},
    TOutCase{"page picture", "old.bmp", PagePicture},
    TOutCase{"page list text", "list.txt", TextExport},
    TOutCase{"page list workbook", "list.xlsx", SheetExport},
    TOutCase{"recipe file", "Demo2.rcp", RecipeFile},
    TOutCase{"recipe workbook", "recipe.xlsx", RecipeSheet},
    TOutCase{"macro file", "sys.mrc", MacroFile},
    TOutCase{"language file", "TVhm.ENU", LanguageFile},
    TOutCase{"Kve.ini at exit", "Kve.ini", SettingsAtExit},
    TOutCase{"Loc.ini at exit", "Loc.ini", SettingsAtExit}),
    [](const auto& info) {
        std::string n = info.param.Name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// The export of the page list into a system folder that takes no file: the cause is the
// system's own, the folder is not offered again, and the next chooser's type column tells a
// file's kind from its name without reading it (some system files never end).
TEST_F(SaveFaultsEveryPathBounds, AFailedExportOnEveryRouteNamesTheSystemsCauseAndKeepsNoFolder)
{
    if (!QFileInfo(QStringLiteral("/proc")).isDir())
        GTEST_SKIP() << "no /proc here";
    PutDemo();
    NewEditor();
    Open(P(QStringLiteral("Demo.kve")));
    const QString folders = AppFolders::UserFile(QStringLiteral("Folders.ini"));
    for (const int format : {int(TSaveAsDlg::TextFile), int(TSaveAsDlg::ExcelFile)}) {
        Format = format;
        Target = format == TSaveAsDlg::TextFile ? QStringLiteral("/proc/kivtest.txt") : QStringLiteral("/proc/kivtest.xlsx");
        Boxes.clear();
        V->MmPgDataSaveClick(nullptr);
        const QString told = Boxes.join(u'|');
        EXPECT_TRUE(told.contains(Target)) << told.toStdString();
        EXPECT_FALSE(told.contains(MsgText(882))) << told.toStdString();
        EXPECT_TRUE(told.contains(MsgText(886).arg(QString::fromLocal8Bit(std::strerror(ENOENT)))))
            << told.toStdString();
        EXPECT_FALSE(QString::fromUtf8(Bytes(folders)).contains(QStringLiteral("/proc"))) << format;
    }
    // A file named as no kind whose bytes are a picture's is not taken for a picture.
    const QString blob = P(QStringLiteral("blob"));
    Put(blob, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    const QMimeDatabase mimes;
    ASSERT_EQ(mimes.mimeTypeForFile(blob).name(), QStringLiteral("image/png"));
    EXPECT_NE(UiSeams::FileKindName(QFileInfo(blob)), mimes.mimeTypeForFile(blob).comment());
    EXPECT_EQ(UiSeams::FileKindName(QFileInfo(blob)),
              mimes.mimeTypeForFile(blob, QMimeDatabase::MatchExtension).comment());
}

// ---- Title files of other editors ------------------------------------------------------------

class SaveFaultsEveryPathTitles : public SaveFaultsEveryPathBounds {
protected:
    // The demo project written by this editor as Name.kve, then made an older file (no page
    // count in its header) when asked, with the given title file.
    void MakeFile(const QString& name, bool sealed, const QByteArray& til)
    {
        if (!QFileInfo::exists(P(QStringLiteral("Sealed.kve")))) {
            PutDemo();
            NewEditor();
            Open(P(QStringLiteral("Demo.kve")));
            Target = P(QStringLiteral("Sealed.kve"));
            V->MmSaveAsClick(nullptr);
            ASSERT_EQ(Bytes(P(QStringLiteral("Sealed.kve"))).mid(63, 4), "KvPg");
        }
        QByteArray kve = Bytes(P(QStringLiteral("Sealed.kve")));
        if (!sealed)
            kve.replace(63, 12, QByteArray(12, '\0'));
        Put(P(name + QStringLiteral(".kve")), kve);
        Put(P(name + QStringLiteral(".Til")), til);
        for (const char* ext : {".kve.Sta", ".rcp"})
            QFile::remove(P(name + QLatin1String(ext)));
    }
    int DemoPages()
    {
        const QByteArray kve = Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.kve"));
        const auto h = TPrjFile::DecodeHeader(kve);
        const auto b = TPrjFile::DecodeBlocks(kve, h->Version, 1 << 24);
        return int(b->Pages.size());
    }
    static QByteArray Titles(int n, const QByteArray& tail = {})
    {
        QByteArray til = "[Title]\r\n";
        for (int i = 0; i < n; ++i)
            til += "T" + QByteArray::number(i) + "\r\n";
        return til + tail;
    }
};

TEST_F(SaveFaultsEveryPathTitles, OlderTitleFilesOpenAndTheirDamageIsNamed)
{
    const int pages = DemoPages();
    ASSERT_GE(pages, 2);
    struct TCase {
        const char* Name;
        bool Sealed;
        QByteArray Til;
        bool Named;  // the title file's possible damage is told
        int Titled;  // pages that get a title from it
    };
    const TCase cases[] = {
        {"older, one trailing blank line", false, Titles(pages, "\r\n"), false, pages},
        {"older, two trailing blank lines", false, Titles(pages, "\r\n\r\n"), false, pages},
        {"older, blank lines of spaces", false, Titles(pages, "  \r\n\r\n"), false, pages},
        {"older, one surplus title", false, Titles(pages + 1), true, pages},
        {"older, surplus title and blank line", false, Titles(pages + 2, "\r\n"), true, pages},
        {"sealed, surplus title", true, Titles(pages + 1), false, pages},
        {"sealed, title file cut", true, Titles(pages - 1), true, pages - 1},
        {"sealed, empty last titles", true, Titles(pages - 1, "\r\n"), false, pages - 1},
    };
    for (const TCase& c : cases) {
        const QString name = QStringLiteral("Case");
        MakeFile(name, c.Sealed, c.Til);
        const QByteArray kve = Bytes(P(name + QStringLiteral(".kve")));
        NewEditor();
        Boxes.clear();
        Open(P(name + QStringLiteral(".kve")));
        ASSERT_EQ(V->PrjName, name) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        ASSERT_EQ(int(V->PgDataList.size()), pages) << c.Name;
        EXPECT_FALSE(Said(502)) << c.Name;
        EXPECT_EQ(Said(896), c.Named) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        if (c.Named) {
            EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("Case.Til"))) << c.Name;
        }
        for (int i = 0; i < pages; ++i)
            EXPECT_EQ(V->PgDataList[size_t(i)]->Title, i < c.Titled ? QStringLiteral("T%1").arg(i) : QString())
                << c.Name << " page " << i;
        EXPECT_EQ(Bytes(P(name + QStringLiteral(".kve"))), kve) << c.Name << ": opening wrote the file";
    }
}

// 0xFF is a letter in the Cyrillic and Western code pages: titles holding it keep their
// place through save and open. Where no character is 0xFF it still ends a line.
TEST_F(SaveFaultsEveryPathTitles, A0xFFTitleIsOneTitleWhereItIsALetter)
{
    struct TCase {
        const char* CodePage;
        QString Title;
    };
    for (const TCase& c : {TCase{"CP1251", QStringLiteral("A\u044FB")}, TCase{"CP1252", QStringLiteral("A\u00FFB")}}) {
        const TCodePageScope cp(c.CodePage);
        PutDemo();
        NewEditor();
        Open(P(QStringLiteral("Demo.kve")));
        ASSERT_GE(V->PgDataList.size(), 2u);
        const QString second = V->PgDataList[1]->Title;
        V->PgDataList[0]->Title = c.Title;
        V->MarkModified();
        Target = P(QStringLiteral("Ff.kve"));
        V->MmSaveAsClick(nullptr);
        ASSERT_FALSE(V->Modified) << c.CodePage << ": " << Boxes.join(u'\n').toStdString();
        EXPECT_TRUE(Bytes(P(QStringLiteral("Ff.Til"))).contains("\r\nA\xff" "B\r\n")) << c.CodePage;
        const size_t pages = V->PgDataList.size();
        NewEditor();
        Open(P(QStringLiteral("Ff.kve")));
        ASSERT_EQ(V->PgDataList.size(), pages) << c.CodePage;
        EXPECT_EQ(V->PgDataList[0]->Title, c.Title) << c.CodePage;
        EXPECT_EQ(V->PgDataList[1]->Title, second) << c.CodePage;
        EXPECT_FALSE(Said(896)) << c.CodePage;
    }
    // Traditional Chinese has no character 0xFF (not even as a second byte): older files
    // that ended lines with it read as before.
    const TCodePageScope cp("CP950");
    EXPECT_TRUE(TPrjFile::FfEndsLine());
    EXPECT_EQ(TPrjFile::DecodeTitles(QByteArray("[Title]\r\nA\xff" "B\r\n"), 3), (QStringList{"A", "B"}));
}

// ---- Bounds ------------------------------------------------------------------------------------

TEST_F(SaveFaultsEveryPathBounds, AProjectOfMorePagesThanAProjectHoldsIsRefused)
{
    PutDemo();
    const QByteArray demo = Bytes(P(QStringLiteral("Demo.kve")));
    const auto header = TPrjFile::DecodeHeader(demo);
    ASSERT_TRUE(header);
    const auto blocks = TPrjFile::DecodeBlocks(demo, header->Version, 1 << 24);
    ASSERT_TRUE(blocks);
    // 303 pages of an empty block behind the demo's project block.
    const QByteArray image = blocks->SysBlock;
    std::vector<int> offsets(304, int(image.size()));
    Put(P(QStringLiteral("Many.kve")), TPrjFile::EncodeFile(*header, image, int(image.size()), offsets));
    Put(P(QStringLiteral("Many.Til")), "[Title]\r\n");
    NewEditor();
    Open(P(QStringLiteral("Demo.kve")));
    const size_t pages = V->PgDataList.size();
    Boxes.clear();
    Open(P(QStringLiteral("Many.kve")));
    EXPECT_TRUE(Said(502)) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("303 pages"))) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(V->PrjName, "Demo");
    EXPECT_EQ(V->PgDataList.size(), pages);
}

// Settings files of 5 MB of another program's bytes: nothing of them is kept or written back.
TEST_F(SaveFaultsEveryPathBounds, JunkSettingsFilesAreNotWrittenBack)
{
    QByteArray junk(5 * 1024 * 1024, '\0');
    auto* words = reinterpret_cast<quint32*>(junk.data());
    QRandomGenerator gen(54);
    gen.fillRange(words, junk.size() / 4);
    const QString kve = TKveIni::WritePath();
    const QString loc = AppFolders::UserFile(QStringLiteral("Loc.ini"));
    const QString edt = AppFolders::UserFile(QStringLiteral("KivEdt110.ini"));
    // The other tests of this program find their settings as they were.
    std::map<QString, std::optional<QByteArray>> before;
    for (const QString& f : {kve, loc, edt})
        before[f] = QFileInfo::exists(f) ? std::optional(Bytes(f)) : std::nullopt;
    const auto restore = qScopeGuard([&] {
        for (const auto& [f, bytes] : before) {
            QFile::remove(f);
            if (bytes)
                Put(f, *bytes);
        }
    });
    for (const QString& f : {kve, loc, edt})
        Put(f, junk);
    NewEditor();
    V->close();
    V.reset();
    for (const QString& f : {kve, loc}) {
        const QByteArray now = Bytes(f);
        EXPECT_LT(now.size(), 16 * 1024) << f.toStdString();
        for (const char ch : now)
            ASSERT_TRUE(uchar(ch) >= 0x20 || ch == '\r' || ch == '\n' || ch == '\t') << f.toStdString();
    }
    // The ini reader keeps no line of them, and what it would write back is empty.
    IniFile ini(edt);
    EXPECT_TRUE(ini.ReadSections().size() < 4) << ini.ReadSections().size();
    EXPECT_LT(ini.Text().size(), 256);
    // A line of an ini file that a person wrote stays.
    IniFile mixed(edt, junk.left(4096) + "\n[UserLevel]\r\nDefaultPassword=123456\r\n" + junk.mid(4096, 4096));
    EXPECT_EQ(mixed.ReadString(QStringLiteral("UserLevel"), QStringLiteral("DefaultPassword"), {}), "123456");
}


// ---- The memory a junk settings file costs ----------------------------------------------------

constexpr char JunkIniVar[] = "KIV_SAVEFAULTS_JUNK_INI";

// Run only as the child of the test below: reads the settings file named in the environment
// as the editor does and prints the process's peak memory in kB.
TEST(SaveFaultsEveryPathChild, ReadsOneSettingsFile)
{
    const QString file = qEnvironmentVariable(JunkIniVar);
    if (file.isEmpty())
        GTEST_SKIP() << "the child of JunkSettingsFilesCostLittleMemory";
    {
        IniFile ini(file);
        ini.WriteString(QStringLiteral("ToolBar1"), QStringLiteral("Visible"), QStringLiteral("1"));
        ASSERT_TRUE(ini.UpdateFile());
        TKveIni k;
        k.Read(file, QString(), QString());
    }
    struct rusage use {};
    ::getrusage(RUSAGE_SELF, &use);
    std::printf("peak=%ld\n", use.ru_maxrss);
}

TEST(SaveFaultsEveryPathMemory, JunkSettingsFilesCostLittleMemory)
{
    QTemporaryDir dir;
    QByteArray junk(5 * 1024 * 1024, '\0');
    QRandomGenerator gen(254);
    gen.fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
    const auto peak = [&](const QByteArray& contents) -> long {
        const QString file = dir.filePath(QStringLiteral("Loc.ini"));
        Put(file, contents);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(JunkIniVar), file);
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SaveFaultsEveryPathChild.ReadsOneSettingsFile")});
        if (!child.waitForFinished(120000))
            return -1;
        const QByteArray out = child.readAllStandardOutput();
        const qsizetype at = out.indexOf("peak=");
        return at < 0 ? -1 : out.mid(at + 5, out.indexOf('\n', at) - at - 5).toLong();
    };
    const long small = peak("[ToolBar1]\r\nVisible=0\r\n");
    const long big = peak(junk);
    ASSERT_GT(small, 0);
    ASSERT_GT(big, 0);
    // A few times the file's size at most: the file, its text, one decoding aside.
    if (MemoryMeasured) {
        EXPECT_LT(big - small, 6 * 5 * 1024) << "kB over a small file's peak";
    }
    EXPECT_LT(QFileInfo(dir.filePath(QStringLiteral("Loc.ini"))).size(), 4096);
}

}
