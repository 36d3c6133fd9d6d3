/*
 * Gives the macro editing code a main window and page made of plain public fields, which a test
 * sets beforehand and reads afterwards. The overrides answer from those fields or change them.
 * Message boxes and file choosers arrive through UiSeams hooks installed by the constructor; these
 * take queued answers and log what was asked.
 */
#pragma once
#include "devices/TDeviceInfo.h"
#include "macros/TDlgMarcoLogic.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextStore.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"

#include <QFile>
#include <QList>
#include <array>
#include <functional>

// The macro editor's main window and active page for tests: messages show as "[n]",
// message boxes and file choosers answer from queues and are recorded.
class TFakeMarcoHost final : public TMarcoHost {
public:
    TFakeMarcoHost()
    {
        for (TMarcoData& m : PgMacro)
            TPrjData::MarcoDataReset(m);
        // The hooks capture this, so they must not be called after the host is gone; the
        // destructor resets them for that reason.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            // With Answers holding only No, the first box gets No and the next falls back to Ok.
            return Answers.isEmpty() ? QMessageBox::Ok : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall& c) {
            FileCalls << (c.Save ? QStringLiteral("save") : QStringLiteral("open"));
            return Files.isEmpty() ? QString() : Files.takeFirst();
        });
    }
    ~TFakeMarcoHost() override { UiSeams::ResetHooks(); }

    QString Msg(int n) const override { return MsgFn ? MsgFn(n) : QStringLiteral("[%1]").arg(n); }
    void MarkModified() override
    {
        Modified = true;
        Compiled = false;
    }
    TPrjData& Prj() override { return PrjData; }
    TMacroTextStore& Store() override { return Text; }
    TMacroCtx MacroCtx() const override { return {TMacroDevModel::For(Plc, Model), Plc}; }
    int PanelModel() const override { return Model; }
    bool ActivePage(TPage& page) override
    {
        if (PageNo < 0)
            return false;
        // The page points into this host's own members, so edits made through it show up in
        // PgMacro and its counters.
        page = {PageNo, PgMacro.data(), &PgMacroLines, &PgMacroCleared};
        return true;
    }
    void ObjNumberCheck() override { ++ObjChecks; }
    // Reading clears the request: one set flag gives true once, then false.
    bool TakeForgetMacroFiles() override { return std::exchange(ForgetMacroFiles, false); }
    QString SettingsFile() const override { return AppFolders::UserFile(QStringLiteral("KivEdt110.ini")); }

    std::function<QString(int)> MsgFn;
    int Model = 0;
    int Plc = 3;
    TPrjData PrjData;
    TMemMacroTextStore Text;
    bool Modified = false;
    bool Compiled = true;
    int PageNo = 4;
    std::array<TMarcoData, 50> PgMacro{};
    int PgMacroLines = 0;
    quint8 PgMacroCleared = 0;
    int ObjChecks = 0;
    bool ForgetMacroFiles = false;
    QStringList Boxes;
    QList<QMessageBox::StandardButton> Answers;
    QStringList Files;
    QStringList FileCalls;
};

inline QByteArray MacroFileBytes(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that can't be opened distinct from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
