// Which project is open and which files it is, as the lifecycle commands leave it for the
// next: seeded random sequences of New, Open, a recent file, Save, Save As, Close, an
// auto-save tick, the panel model conversion and edits, every question answered Yes, No or Cancel, run against the
// editor's real commands and a small model of what each file of the folder must hold.
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "platform/AppFolders.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmKivMap.h"
#include "projsettings/TKivMapConvert.h"
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/NewPrjModel.h"
#include "support/shell/ShownEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {
using TestFiles::Bytes;
using Btn = QMessageBox::StandardButton;

// What one project's files hold: its page titles, and whether it has a start-up screen and
// a recipe (the demo's kind) or neither (a new project's).
struct TContent {
    QStringList Titles;
    bool Extras = false;
    int Model = 0;  // the panel model
    bool operator==(const TContent&) const = default;
};

enum class TKind { New, Open, Recent, Save, SaveAs, Close, Tick, Edit, Convert };
const char* const KindNames[] = {"New", "Open", "Recent", "Save", "SaveAs", "Close", "Tick", "Edit", "Convert"};

// Conversions go from the 31S, the demo's and the new projects' model, to the 76S.
constexpr int ConvertFrom = 0, ConvertTo = 8;

// One step with every answer it may need drawn beforehand.
struct TStep {
    TKind Kind = TKind::Edit;
    Btn Close = Btn::No;      // the save question of the close that comes first
    Btn Copy = Btn::No;       // the copy offered at the open
    Btn Overwrite = Btn::No;  // Save As onto a file that is there
    bool ModelOk = true;      // the new project's model dialog
    QString OpenName;         // empty: the open dialog is cancelled
    QString SaveName;         // empty: the save dialog is cancelled
    int Recent = 0;
    QString Token;            // the edit's title

    std::string Text() const
    {
        auto b = [](Btn x) { return x == Btn::Yes ? "Yes" : x == Btn::No ? "No" : "Cancel"; };
        return std::string(KindNames[int(Kind)]) + " close=" + b(Close) + " copy=" + b(Copy) + " over=" + b(Overwrite)
               + " model=" + (ModelOk ? "ok" : "cancel") + " open=" + OpenName.toStdString()
               + " save=" + SaveName.toStdString() + " recent=" + std::to_string(Recent) + " token=" + Token.toStdString();
    }
};

// The reference: the projects on disk, their "~" copies, and the open project.
struct TModel {
    QString Dir;
    bool Auto = false;
    std::map<QString, TContent> Disk, Copies;
    // Copies kept aside ("~" + name + "~" + slot): declined, or not this editor's when it
    // wrote its own.
    std::map<QString, std::map<int, TContent>> Aside;
    QStringList Recent;
    int Tag = 0;
    bool SaidSaved = false;

    bool Open = false;
    QString Name;
    TContent Now;
    bool Modified = false, Named = false;
    bool CopyOwn = false;       // Copies[Name] are this editor's (written or taken)
    int Declined = 0;  // the set declined or taken from aside: -1 Copies[Name], else its slot
    bool CopyWritten = false;   // written after an edit since the open or the last save: carried over at close
    bool Taken = false, EditedSinceTaken = false;

    QString Path(const QString& name) const { return Dir + QLatin1Char('/') + name + QStringLiteral(".kve"); }
    int FreeSlot(const QString& name) const
    {
        int n = 1;
        while (Aside.count(name) && Aside.at(name).count(n))
            ++n;
        return n;
    }

    void WriteCopies()
    {
        if (!Open || (Taken && !EditedSinceTaken))
            return;
        if (Copies.count(Name) && !CopyOwn) {
            Declined = FreeSlot(Name);
            Aside[Name][Declined] = Copies[Name];
        }
        Copies[Name] = Now;
        // A copy of the project as it is on disk holds nothing to carry over.
        CopyWritten = CopyWritten || Modified;
        CopyOwn = true;
        Taken = false;
        Modified = false;
        Named = true;
    }
    void RemoveCopies(bool declinedToo)
    {
        if (CopyOwn || (declinedToo && Declined < 0))
            Copies.erase(Name);
        if (declinedToo && Declined > 0) {
            Aside[Name].erase(Declined);
            if (Aside[Name].empty())
                Aside.erase(Name);
        }
        CopyOwn = CopyWritten = Taken = false;
        if (declinedToo)
            Declined = 0;
    }
    bool SaveAs(const TStep& s)
    {
        if (s.SaveName.isEmpty())
            return false;
        if (Disk.count(s.SaveName) && s.Overwrite != Btn::Yes)
            return false;
        Disk[s.SaveName] = Now;
        RemoveCopies(true);
        Name = s.SaveName;
        Copies.erase(Name);  // the copies of the project written over
        Named = true;
        Modified = false;
        return true;
    }
    bool Save(const TStep& s)
    {
        if (!Named)
            return SaveAs(s);
        Disk[Name] = Now;
        RemoveCopies(true);
        Modified = false;
        SaidSaved = Tag != 15;
        return true;
    }
    // The close every command runs first; false when the project stays.
    bool ClosePrj(const TStep& s)
    {
        if (!Open)
            return true;
        if (Auto && !Modified && CopyWritten) {
            Disk[Name] = Copies[Name];
            CopyWritten = false;
        }
        if (Modified || !Named) {
            if (s.Close == Btn::Cancel || (s.Close == Btn::Yes && !Save(s)))
                return false;
        }
        RemoveCopies(false);
        return true;
    }
    void Load(const QString& name, const TStep& s)
    {
        Open = true;
        Name = name;
        Named = true;
        CopyOwn = CopyWritten = Taken = EditedSinceTaken = false;
        Declined = 0;
        Now = Disk[name];
        Modified = false;
        // The project's copy, else the first run of slots set aside offers its last.
        int offered = Copies.count(name) ? -1 : 0;
        for (int n = 1; !offered && Aside.count(name) && Aside[name].count(n); ++n)
            if (!Aside[name].count(n + 1))
                offered = n;
        if (offered) {
            if (s.Copy == Btn::Yes) {
                Now = offered < 0 ? Copies[name] : Aside[name][offered];
                Modified = true;
                Taken = true;
                CopyOwn = offered < 0;
                Declined = offered < 0 ? 0 : offered;
            } else {
                Declined = offered;
            }
        }
        Recent.removeAll(Path(name));
        while (Recent.size() >= 5)
            Recent.removeLast();
        Recent.prepend(Path(name));
        if (Auto)
            WriteCopies();
    }
    // The conversion of a project that has its file, which ends this editor; the next one
    // opens the converted file as a program started with it does, its copies written at
    // once as at every open.
    void Convert(const TStep& s)
    {
        if (!Open || !Named || Now.Model != ConvertFrom)
            return;
        if (Modified && (s.Close == Btn::Cancel || (s.Close == Btn::Yes && !Save(s))))
            return;
        const int dst = ConvertTo;
        const QString target = KivMapConvert::NewPrjName(Name, dst);
        if (Disk.count(target) && s.Overwrite != Btn::Yes)
            return;
        Disk[target] = {Now.Titles, Now.Extras, dst};
        if (!Modified && CopyWritten)
            Disk[Name] = Copies[Name];
        RemoveCopies(false);
        Tag = 0;
        Load(target, s);
    }

    void Run(const TStep& s)
    {
        SaidSaved = false;
        switch (s.Kind) {
        case TKind::New: {
            Tag = 15;
            if (!ClosePrj(s))
                return;
            Open = false;
            if (!s.ModelOk)
                return;
            int n = 0;
            while (Disk.count(QStringLiteral("Kve%1").arg(n)))
                ++n;
            Open = true;
            Name = QStringLiteral("Kve%1").arg(n);
            Now = {{QString()}, false, 0};
            Named = Modified = false;
            CopyOwn = CopyWritten = Taken = EditedSinceTaken = false;
            Declined = 0;
            if (Auto)
                WriteCopies();
            return;
        }
        case TKind::Open:
            Tag = 15;
            if (!ClosePrj(s) || s.OpenName.isEmpty())
                return;
            Load(s.OpenName, s);
            return;
        case TKind::Recent:
            if (!ClosePrj(s))
                return;
            Load(QFileInfo(Recent.value(s.Recent)).completeBaseName(), s);
            return;
        case TKind::Save:
            if (!Open)
                return;
            Tag = 0;
            Save(s);
            return;
        case TKind::SaveAs:
            if (!Open)
                return;
            Tag = 0;
            SaveAs(s);
            return;
        case TKind::Close:
            if (ClosePrj(s))
                Open = false;
            return;
        case TKind::Tick:
            if (Auto && Open && Modified)
                WriteCopies();
            return;
        case TKind::Convert:
            Convert(s);
            return;
        case TKind::Edit:
            if (!Open)
                return;
            Now.Titles[0] = s.Token;
            Modified = true;
            EditedSinceTaken = true;
            return;
        }
    }
};

QStringList TitlesOf(const QByteArray& til, int pages)
{
    QList<QByteArray> lines = til.split('\n');
    QStringList out;
    for (int i = 1; i <= pages && i < lines.size(); ++i)
        out << QString::fromUtf8(lines[i]).remove(QLatin1Char('\r'));
    return out;
}

class ProjectLifecycleModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The conversion ends an editor, which writes the user's settings: they are put
        // back afterwards for the tests that follow.
        for (const char* name : {"Kve.ini", "Loc.ini", "Folders.ini"}) {
            const QString file = AppFolders::UserFile(QLatin1String(name));
            UserFiles[file] = QFile::exists(file) ? std::optional<QByteArray>(Bytes(file)) : std::nullopt;
        }
        QFile::remove(AppFolders::UserFile(QStringLiteral("Kve.ini")));
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) { return Answer(c); });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall& c) {
            const QString name = c.Save ? Step.SaveName : Step.OpenName;
            return name.isEmpty() ? QString() : M.Path(name);
        });
        TVhm::SelectModel = [this](TVhm* v) { return Step.ModelOk && NewPrjModel(v); };
    }
    void TearDown() override
    {
        V.reset();
        TVhm::SelectModel = nullptr;
        UiSeams::ResetHooks();
        for (const auto& [file, bytes] : UserFiles) {
            QFile::remove(file);
            if (bytes)
                TestFiles::Put(file, *bytes);
        }
    }
    std::map<QString, std::optional<QByteArray>> UserFiles;
    Btn Answer(const UiSeams::TMsgBoxCall& c)
    {
        if (c.Text.startsWith(MsgText(31)))
            return Step.Close;
        if (c.Text.startsWith(MsgText(121)))
            return Step.Copy;
        if (c.Text.contains(MsgText(77)))
            return Step.Overwrite;
        if (c.Text.contains(MsgText(28))) {
            Said28 = true;
            return Btn::Ok;
        }
        // Objects moved onto a smaller screen by the conversion.
        if (c.Text.contains(MsgText(798).section(QLatin1Char('%'), 0, 0)))
            return Btn::Ok;
        Unexpected << c.Text;
        return Btn::Cancel;
    }

    TStep Pick(std::mt19937& rng, int step)
    {
        auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        const Btn answers[] = {Btn::Yes, Btn::No, Btn::Cancel};
        TStep s;
        // Edits and ticks more often than the commands that end a project.
        static const TKind weights[] = {TKind::New,  TKind::Open, TKind::Open,  TKind::Recent, TKind::Save,
                                        TKind::Save, TKind::SaveAs, TKind::Close, TKind::Tick, TKind::Tick,
                                        TKind::Edit, TKind::Edit, TKind::Edit, TKind::Convert};
        s.Kind = weights[pick(int(std::size(weights)))];
        if (s.Kind == TKind::Recent && M.Recent.isEmpty())
            s.Kind = TKind::Open;
        s.Close = answers[pick(3)];
        s.Copy = pick(2) ? Btn::Yes : Btn::No;
        s.Overwrite = answers[pick(3)];
        s.ModelOk = pick(6) != 0;
        QStringList names;
        for (const auto& [name, content] : M.Disk)
            names << name;
        s.OpenName = pick(8) ? names.value(pick(int(names.size()))) : QString();
        // A fresh name, one of the projects there, or cancelled.
        const int save = pick(6);
        s.SaveName = save == 0 ? QString() : save < 3 ? QStringLiteral("P%1").arg(step) : names.value(pick(int(names.size())));
        s.Recent = pick(int(qMax<qsizetype>(1, M.Recent.size())));
        s.Token = QStringLiteral("E%1").arg(step);
        return s;
    }

    // Every file of the folder as the model says, the rest as it was before the step.
    void Compare(const std::map<QString, QByteArray>& before, const std::string& where)
    {
        std::set<QString> want;
        // A set of copies has its note; a set kept aside has "~" and its slot after each name.
        auto expect = [&](const QString& stem, const TContent& c, bool copy = false, const QString& slot = {}) {
            want.insert(stem + QStringLiteral(".kve") + slot);
            want.insert(stem + QStringLiteral(".Til") + slot);
            if (copy)
                want.insert(stem + QStringLiteral(".kve") + slot + QStringLiteral(".Own"));
            if (c.Extras) {
                want.insert(stem + QStringLiteral(".kve.Sta") + slot);
                want.insert(stem + QStringLiteral(".rcp") + slot);
            }
            EXPECT_EQ(TitlesOf(Bytes(M.Dir + QLatin1Char('/') + stem + QStringLiteral(".Til") + slot), int(c.Titles.size()))
                          .join(u'|')
                          .toStdString(),
                      c.Titles.join(u'|').toStdString())
                << where << " " << stem.toStdString();
        };
        for (const auto& [name, c] : M.Disk)
            expect(name, c);
        for (const auto& [name, c] : M.Copies)
            expect(QLatin1Char('~') + name, c, true);
        for (const auto& [name, sets] : M.Aside)
            for (const auto& [n, c] : sets)
                expect(QLatin1Char('~') + name, c, true, QLatin1Char('~') + QString::number(n));
        std::set<QString> have;
        for (const QString& f : QDir(M.Dir).entryList(QDir::Files | QDir::Hidden))
            if (!TestFiles::IsLockFile(f))
                have.insert(f);
        EXPECT_EQ(QStringList(have.begin(), have.end()).join(u' ').toStdString(),
                  QStringList(want.begin(), want.end()).join(u' ').toStdString())
            << where;
        // A project the step did not write keeps every byte.
        for (const auto& [file, bytes] : before) {
            const QString stem = file.left(file.indexOf(QLatin1Char('.')));
            if (!Written.count(stem) && have.count(file)) {
                EXPECT_EQ(Bytes(M.Dir + QLatin1Char('/') + file), bytes) << where << " " << file.toStdString();
            }
        }
        EXPECT_EQ(Said28, M.SaidSaved) << where;
        EXPECT_TRUE(Unexpected.isEmpty()) << where << " " << Unexpected.join(u'|').toStdString();
        EXPECT_EQ(!V->PgDataList.empty(), M.Open) << where;
        if (M.Open && !V->PgDataList.empty()) {
            EXPECT_EQ(V->PrjFile().toStdString(), M.Path(M.Name).toStdString()) << where;
            EXPECT_EQ(V->windowTitle().toStdString(), (M.Name + QStringLiteral(" - KivEditor")).toStdString()) << where;
            EXPECT_EQ(V->Modified, M.Modified) << where;
            EXPECT_EQ(V->HasFileName, M.Named) << where;
            EXPECT_EQ(V->PanelModel & 0x0F, M.Now.Model) << where;
            EXPECT_EQ(V->PgDataList[0]->Title.toStdString(), M.Now.Titles[0].toStdString()) << where;
        }
        EXPECT_EQ(V->RecentFiles.join(u'|').toStdString(), M.Recent.join(u'|').toStdString()) << where;
    }

    // The projects a step may write: those whose files the model changed, and the open
    // one before and after the step (a save may write again what a file held), with their
    // copies.
    void NoteWritten(const TModel& was)
    {
        Written.clear();
        for (const auto& [name, c] : M.Disk)
            if (!was.Disk.count(name) || !(was.Disk.at(name) == c))
                Written.insert(name);
        for (const auto& [name, c] : M.Copies)
            if (!was.Copies.count(name) || !(was.Copies.at(name) == c))
                Written.insert(QLatin1Char('~') + name);
        for (const auto& [name, sets] : M.Aside)
            for (const auto& [n, c] : sets)
                if (!was.Aside.count(name) || !was.Aside.at(name).count(n) || !(was.Aside.at(name).at(n) == c))
                    Written.insert(QLatin1Char('~') + name);
        for (const TModel* m : {&was, static_cast<const TModel*>(&M)})
            if (m->Open) {
                Written.insert(m->Name);
                Written.insert(QLatin1Char('~') + m->Name);
            }
    }

    void Run(unsigned seed, int steps)
    {
        QTemporaryDir dir;
        M = TModel{};
        M.Dir = dir.path();
        M.Auto = seed % 2 == 0;
        const QString data = TestEnv::DataDir() + QStringLiteral("/shell/projects/");
        for (const char* ext : {".kve", ".Til", ".kve.Sta", ".rcp"})
            ASSERT_TRUE(QFile::copy(data + QStringLiteral("Demo") + ext, dir.filePath(QStringLiteral("Demo") + ext)));
        M.Disk[QStringLiteral("Demo")] = {{QStringLiteral("Main"), QStringLiteral("Lamp"), QStringLiteral("Text")}, true, 0};
        NewEditor();
        V->RecentFiles.clear();
        V->OpenDlg.InitialDir = dir.path();
        std::mt19937 rng(seed);
        std::vector<std::string> log;
        for (int i = 0; i < steps; ++i) {
            Step = Pick(rng, i);
            log.push_back(Step.Text());
            std::map<QString, QByteArray> before;
            for (const QString& f : QDir(M.Dir).entryList(QDir::Files))
                before[f] = Bytes(M.Dir + QLatin1Char('/') + f);
            Said28 = false;
            Unexpected.clear();
            const TModel was = M;
            RunReal();
            M.Run(Step);
            NoteWritten(was);
            std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(i) + ": " + Step.Text();
            Compare(before, where);
            if (HasFailure()) {
                std::string all;
                for (size_t k = 0; k < log.size(); ++k)
                    all += std::to_string(k) + " " + log[k] + "\n";
                FAIL() << "steps so far:\n" << all;
            }
        }
        V.reset();
    }
    void RunReal()
    {
        switch (Step.Kind) {
        case TKind::New: V->MmNewClick(V->MmNew); break;
        case TKind::Open: V->TbOpenClick(V->TbOpen); break;
        case TKind::Recent: {
            QAction* const items[] = {V->MmFile1, V->MmFile2, V->MmFile3, V->MmFile4, V->MmFile5};
            V->MmFile1Click(items[Step.Recent]);
            break;
        }
        case TKind::Save:
            if (!V->PgDataList.empty())
                V->TbSaveClick(V->TbSave);
            break;
        case TKind::SaveAs:
            if (!V->PgDataList.empty())
                V->MmSaveAsClick(V->MmSaveAs);
            break;
        case TKind::Close: V->MmClosePrjClick(V->MmClosePrj); break;
        case TKind::Tick:
            if (V->AutoSaveInterval())
                V->AutoSaveTimerProc();
            break;
        case TKind::Convert:
            if (!V->PgDataList.empty() && V->HasFileName && (V->PanelModel & 0x0F) == ConvertFrom)
                RunConvert();
            break;
        case TKind::Edit:
            if (!V->PgDataList.empty()) {
                V->PgDataList[0]->Title = Step.Token;
                V->MarkModified();
            }
            break;
        }
        QApplication::processEvents();
    }

    void NewEditor()
    {
        V = ShownEditor(M.Auto ? 3 : 0);
    }
    // The model dialog chooses the next model and presses OK; a conversion that ends the
    // editor starts the next one on the converted file.
    void RunConvert()
    {
        UiSeams::SetExecHook([](QDialog& d) {
            auto* dlg = qobject_cast<TFrmKivMap*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            const int i = dlg->CB_KivType->findText(DevInfo->HmiList.value(ConvertTo));
            dlg->CB_KivType->setCurrentIndex(i);
            emit dlg->CB_KivType->activated(i);
            dlg->BtnOK->click();
            return d.result();
        });
        QString started;
        const auto start = KivMapStartEditor;
        KivMapStartEditor = [&started](const QString& file) {
            started = file;
            return true;
        };
        V->MmKivSetClick(nullptr);
        KivMapStartEditor = start;
        UiSeams::SetExecHook(nullptr);
        if (started.isEmpty())
            return;
        V.reset();
        NewEditor();
        V->OpenCmdLinePrj(started);
    }

    std::unique_ptr<TVhm> V;
    TModel M;
    TStep Step;
    bool Said28 = false;
    QStringList Unexpected;
    std::set<QString> Written;
};

}

TEST_F(ProjectLifecycleModel, SeededSequencesLeaveEveryFileAsTheModelSays)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(Run(seed, 250));
    }
}
