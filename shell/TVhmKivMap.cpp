// The panel model conversion: the dialog's maker over the open project and the conversion
// its OK runs. The project is converted whole or not at all: whatever the steps change is
// taken back when a later step is refused or fails, and only a converted project that is
// on disk ends the editor, which starts again with the new file.
#include "shell/TVhmSettings.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmHMIProtoLogic.h"
#include "projsettings/TFrmKivMap.h"
#include "shell/TVhm.h"
#include "shell/TVhmFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

std::function<bool(const QString&)> KivMapStartEditor = [](const QString& file) {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {file});
};

namespace {
// What the conversion may change of the main window, to be put back after a refusal.
struct TKivMapSnapshot {
    explicit TKivMapSnapshot(TVhm& v)
        : PanelModel(v.PanelModel), Keys(v.Prj.SysFunKey), Used(v.Prj.SysFunKeyUsed), ImageBuf(v.ImageBuf),
          PgOffsetList(v.PgOffsetList), ImageLen(v.ImageLen), SysBlockLen(v.SysBlockLen), PrjVersion(v.PrjVersion),
          Modified(v.Modified), Compiled(v.Compiled), HasFileName(v.HasFileName), PagesCurrent(v.PagesCurrent),
          PrjName(v.PrjName), SaveFile(v.SaveDlg.FileName), SaveDir(v.SaveDlg.InitialDir), Page(HmPage)
    {
        for (const auto& p : v.PgDataList)
            Blocks.push_back(p ? p->PgData : QByteArray());
    }
    void Restore(TVhm& v)
    {
        v.PanelModel = PanelModel;
        v.Prj.SysFunKey = Keys;
        v.Prj.SysFunKeyUsed = Used;
        for (size_t i = 0; i < v.PgDataList.size() && i < Blocks.size(); ++i)
            if (v.PgDataList[i])
                v.PgDataList[i]->PgData = Blocks[i];
        v.ImageBuf = ImageBuf;
        v.PgOffsetList = PgOffsetList;
        v.ImageLen = ImageLen;
        v.SysBlockLen = SysBlockLen;
        v.PrjVersion = PrjVersion;
        v.Modified = Modified;
        v.Compiled = Compiled;
        v.HasFileName = HasFileName;
        v.PagesCurrent = PagesCurrent;
        v.PrjName = PrjName;
        v.SaveDlg.FileName = SaveFile;
        v.SaveDlg.InitialDir = SaveDir;
        if (OldDev)
            DevInfo = std::move(OldDev);
        HmPage = Page;
    }

    int PanelModel;
    KivMapConvert::TKeyTable Keys;
    KivMapConvert::TKeyUsed Used;
    std::vector<QByteArray> Blocks;
    QByteArray ImageBuf;
    QStringList PgOffsetList;
    int ImageLen, SysBlockLen, PrjVersion;
    bool Modified, Compiled, HasFileName, PagesCurrent;
    QString PrjName, SaveFile, SaveDir;
    THmPage* Page;
    std::unique_ptr<TDeviceInfo> OldDev;  // the project's device model while the target's stands in
};

// The files a save under base writes, as they were before it: a failed save puts them back.
class TKivMapFilesBefore {
public:
    explicit TKivMapFilesBefore(const QString& base)
    {
        for (const QString& f : {base + QStringLiteral(".kve"), base + QStringLiteral(".Til"),
                                 base + QStringLiteral(".kve.Sta"), base + QStringLiteral(".rcp")}) {
            const std::optional<QByteArray> bytes = TUserFile::Read(f, TVhmFiles::MaxPrjFileSize);
            FFiles.push_back({f, QFileInfo::exists(f), bytes.value_or(QByteArray())});
        }
    }
    void Restore() const
    {
        for (const TFile& f : FFiles) {
            if (!f.Existed)
                TSafeFile::Remove(f.Path);
            else
                TSafeFile::Write(f.Path, f.Bytes);
        }
    }

private:
    struct TFile {
        QString Path;
        bool Existed;
        QByteArray Bytes;
    };
    std::vector<TFile> FFiles;
};

// The keys, bindings and key marks of the page being edited.
void KivMapPageKeys(THmPage& page, const KivMapConvert::TPlan& plan, const TPrjData& prj)
{
    KivMapConvert::RemapKeyTable(page.PgFunKey, page.PgFunKeyUsed, plan, [&prj](TFunKeyRec& k) { prj.FunKeyReset(k); });
    KivMapConvert::RemapObjKeys(PageBoundKeys(page), page.PgBtnKeyUsed, plan);
}

// The project's line settings go with it to every port the target has; a port only the
// target has starts with its driver's setting.
void KivMapLineBytes(const TDeviceInfo& from, int fromModel, TDeviceInfo& to, int toModel)
{
    const auto ports = TFrmHMIProtoLogic::PortsOf(toModel);
    const std::array<const quint8*, 3> was{&from.ComLine1, &from.ComLine2, &from.ComLine3};
    const std::array<quint8*, 3> now{&to.ComLine1, &to.ComLine2, &to.ComLine3};
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i])
            *now[i] = *was[i];
    // Only the large models keep a fourth line byte in the project.
    if ((fromModel & 0x0F) >= 7 && (toModel & 0x0F) >= 7)
        to.ComLine4 = (to.ComLine4 & ~0xFFu) | (from.ComLine4 & 0xFFu);
}

// Who the conversion drops with a key: the buttons and numeric inputs bound to it, as
// "page: kind (x, y)".
QStringList KivMapBoundTo(const TVhm& v, int key)
{
    QStringList objs;
    for (size_t i = 0; i < v.PgDataList.size(); ++i) {
        if (!v.PgDataList[i])
            continue;
        for (const KivMapConvert::TBoundObj& o : KivMapConvert::BoundObjs(v.PgDataList[i]->PgData))
            if (o.Key == key)
                objs << QStringLiteral("%1: %2 (%3, %4)")
                            .arg(i)
                            .arg(TLangHost::Msg(o.Type == 13 ? 48 : 91))
                            .arg(o.Left)
                            .arg(o.Top);
    }
    return objs;
}

// A model's name as the new-project list and the status bar show it (the panel model list).
QString KivMapModelTitle(int model)
{
    return DevInfo ? DevInfo->HmiList.value(model & 0x0F) : QString();
}

// The file the converted project goes to, without ".kve": beside the project, or where the
// user chooses for a project that has no file yet. Empty when the user declines.
QString KivMapTarget(TVhm& v, const QString& newName)
{
    QString base;
    if (v.HasFileName) {
        base = v.PrjFolder() + QLatin1Char('/') + newName;
    } else {
        v.SaveDlg.FileName = newName;
        v.SaveDlg.InitialDir = v.PrjFolder();
        if (!v.SaveDlg.Execute(&v))
            return {};
        base = v.SaveDlg.FileName;
        if (base.endsWith(QStringLiteral(".kve"), Qt::CaseInsensitive))
            base.chop(4);
    }
    const QString kve = base + QStringLiteral(".kve");
    if (QFileInfo::exists(kve)
        && UiSeams::MessageBox(ShownPath(kve) + MsgText(77), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Question, MsgText(501))
               != QMessageBox::Yes)
        return {};
    // A project another editor holds is not written over without the user's word.
    if (!v.MayWriteOverHeld(kve))
        return {};
    return base;
}
}

bool ConvertPrjModel(TVhm& v, const KivMapConvert::TPlan& plan)
{
    // The project as it stands may be saved first; Cancel converts nothing.
    if (v.Modified || !v.HasFileName) {
        const QString path = v.PrjFile();
        const auto answer = UiSeams::MessageBox(MsgText(31) + ShownPath(path) + QLatin1Char('?'),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                QMessageBox::Question, MsgText(501));
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && v.BuildAndSave() == 2))
            return false;
    }

    TKivMapSnapshot snap(v);
    auto fail = [&] {
        snap.Restore(v);
        return false;
    };
    if (!v.CompileAll())
        return fail();
    // Buttons without a kind the target reads as a kind of its own are named first.
    QStringList noKind;
    for (size_t i = 0; i < v.PgDataList.size(); ++i)
        if (v.PgDataList[i])
            for (const KivMapConvert::TBoundObj& o :
                 KivMapConvert::NoKindBecomingKind(v.PgDataList[i]->PgData, v.PanelModel, plan.DstModel))
                noKind << MsgText(142) + QString::number(i) + QStringLiteral(": ") + v.ButtonTypeName()
                              + QStringLiteral(" [") + QString::number(o.Left) + QLatin1Char(',')
                              + QString::number(o.Top) + QLatin1Char(']');
    constexpr int MsgNoKindBeforeStore = 1116, MsgConvertAllTheSame = 1118;
    if (!noKind.isEmpty()
        && UiSeams::MessageBox(MsgText(MsgNoKindBeforeStore) + QLatin1Char('\n') + noKind.join(QLatin1Char('\n'))
                                   + QStringLiteral("\n\n") + MsgText(MsgConvertAllTheSame),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning)
               != QMessageBox::Yes)
        return fail();
    const int newModel = (v.PanelModel & ~0x0F) | (plan.DstModel & 0x0F);
    std::unique_ptr<TDeviceInfo> newDev = TVhm::MakeDevInfo(v.PlcType, newModel, v.MemOption);
    const KivMapConvert::TScreen screen{newDev ? newDev->Width : 0, newDev ? newDev->Height : 0};
    // Converted aside: a damaged page refuses the whole conversion.
    std::vector<QByteArray> blocks;
    int movedIn = 0;
    for (size_t i = 0; i < v.PgDataList.size(); ++i) {
        const QByteArray block = v.PgDataList[i] ? v.PgDataList[i]->PgData : QByteArray();
        std::optional<QByteArray> done = KivMapConvert::RemapBlock(block, plan, screen, &movedIn);
        if (!done) {
            UiSeams::MessageBox(MsgText(790).arg(i));
            return fail();
        }
        blocks.push_back(*done);
    }
    KivMapConvert::TKeyTable keys = v.Prj.SysFunKey;
    KivMapConvert::TKeyUsed used = v.Prj.SysFunKeyUsed;
    KivMapConvert::RemapKeyTable(keys, used, plan, [&v](TFunKeyRec& k) { v.Prj.FunKeyReset(k); });

    // The page window stays out of every later step: its live objects are neither
    // converted nor rescaled and must not be stored over their converted block.
    HmPage = nullptr;
    if (newDev && DevInfo)
        KivMapLineBytes(*DevInfo, v.PanelModel, *newDev, newModel);
    v.PanelModel = newModel;
    snap.OldDev = std::move(DevInfo);
    DevInfo = std::move(newDev);
    v.Prj.SysFunKey = keys;
    v.Prj.SysFunKeyUsed = used;
    for (size_t i = 0; i < v.PgDataList.size(); ++i)
        if (v.PgDataList[i])
            v.PgDataList[i]->PgData = blocks[i];
    v.MarkModified();
    // The 39S's rescaled blocks are taken as they stand; other pages are stored again for
    // the new model.
    if (!plan.Rescale() && !v.CompileAll())
        return fail();
    if (!v.BuildImage())
        return fail();

    const QString base = KivMapTarget(v, KivMapConvert::NewPrjName(v.PrjName, plan.DstModel));
    if (base.isEmpty())
        return fail();
    const TKivMapFilesBefore before(base);
    if (!v.SavePrjFile(base)) {
        before.Restore();
        return fail();
    }

    // The project converted from is left as Close leaves it: its copies carried over when
    // they hold its latest state, then this editor's dropped.
    v.Modified = snap.Modified;
    const bool copiesServed = v.RestoreBackups();
    // Work the old project's files could not take unasked is in the converted project.
    const bool workMoved = v.Modified && !snap.Modified;
    v.Modified = false;
    if (copiesServed)
        v.DropBackups();
    // Taken: the project is the converted one, under its new name.
    const QString kve = base + QStringLiteral(".kve");
    const QString kept = v.PrjFile();
    v.ShowSaved({});
    if (workMoved)
        UiSeams::MessageBox(MsgText(959).arg(ShownPath(kept), ShownPath(kve)));
    v.SetPrjFile(kve);
    v.NoteDiskState(kve);
    HmPage = snap.Page;
    if (HmPage)
        KivMapPageKeys(*HmPage, plan, v.Prj);
    v.setWindowTitle(v.PrjName + QStringLiteral(" - ") + v.AppTitle);
    if (movedIn > 0)
        UiSeams::MessageBox(MsgText(798).arg(movedIn).arg(KivMapModelTitle(newModel)));
    if (!KivMapStartEditor || !KivMapStartEditor(kve))
        UiSeams::MessageBox(MsgText(791).arg(ShownPath(kve)));
    v.close();
    return true;
}

void RegisterKivMapMaker(TVhm& vhm)
{
    TSetDlgMakers::Set(TSetDlg::KivMap, [&vhm](QWidget* owner, const TSetDlgArgs&) -> std::unique_ptr<QDialog> {
        TKivMapEnv env;
        env.PanelModel = vhm.PanelModel;
        env.PlcType = vhm.PlcType;
        env.EnableUD = vhm.MmEnableUD && vhm.MmEnableUD->isChecked();
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        env.DataFile = [](const QString& rel) { return AppFolders::DataFile(rel); };
        env.ShowText = [](const QString& text) { UiSeams::MessageBox(text); };
        env.Convert = [&vhm](const KivMapConvert::TPlan& plan) { return ConvertPrjModel(vhm, plan); };
        env.BoundTo = [&vhm](int key) { return KivMapBoundTo(vhm, key); };
        env.ModelTitle = [](int model) { return KivMapModelTitle(model); };
        return std::make_unique<TFrmKivMap>(owner, std::move(env));
    });
}
