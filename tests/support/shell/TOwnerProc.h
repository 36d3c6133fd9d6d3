#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <unistd.h>

// The variables an editor process of the owner model (OwnerModel.ChildEditor of this test
// program) takes: its folder, the computer it stands for, that it runs as another user, and
// its umask (octal).
namespace TOwnerProcVars {
constexpr char DirVar[] = "KIV_OWNERMODEL_DIR";
constexpr char HostVar[] = "KIV_OWNERMODEL_HOST";
constexpr char UserVar[] = "KIV_OWNERMODEL_USER";
constexpr char UmaskVar[] = "KIV_OWNERMODEL_UMASK";
}

// An editor in a process of its own, as one user on one computer.
class TOwnerProc {
public:
    TOwnerProc(const QString& folder, const QString& host, bool otherUser, QString* why, int umask = 022)
    {
        using namespace TOwnerProcVars;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(DirVar), folder);
        env.insert(QLatin1String(UmaskVar), QString::number(umask, 8));
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        if (!host.isEmpty())
            env.insert(QLatin1String(HostVar), host);
        QString program = QCoreApplication::applicationFilePath();
        QStringList args{QStringLiteral("--gtest_filter=OwnerModel.ChildEditor")};
        if (otherUser) {
            // Another user of the folder's group: its own home, the folder's group.
            FHome = std::make_unique<QTemporaryDir>();
            ::chown(QFile::encodeName(FHome->path()).constData(), 65534, 65534);
            for (const char* v : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
                env.remove(QLatin1String(v));
            env.insert(QStringLiteral("HOME"), FHome->path());
            env.insert(QStringLiteral("TMPDIR"), FHome->path());
            env.insert(QLatin1String(UserVar), QStringLiteral("1"));
            FProc.setWorkingDirectory(FHome->path());
            args.prepend(program);
            args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} + args;
            program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        }
        FProc.setProcessEnvironment(env);
        FProc.setProcessChannelMode(QProcess::SeparateChannels);
        FProc.start(program, args);
        FProc.waitForStarted(20000);
        const QString ready = Wait("ready");
        FTag = ready.section(u' ', 0, 0);
        if (why && (ready.startsWith(u'<') || FTag.isEmpty()))
            *why = ready + QString::fromLocal8Bit(FProc.readAllStandardError().right(400));
    }
    ~TOwnerProc()
    {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished(10000);
        }
    }
    // The answer line of a command, or "<gone>" when the process died on the way.
    QString Send(const QString& command)
    {
        FProc.write(command.toUtf8() + '\n');
        FProc.waitForBytesWritten(5000);
        return Wait("done");
    }
    void Kill()
    {
        FProc.kill();
        FProc.waitForFinished(10000);
    }
    bool Alive() const { return FProc.state() != QProcess::NotRunning; }
    qint64 Pid() const { return FProc.processId(); }
    const QString& Tag() const { return FTag; }

private:
    QString Wait(const char* until)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            while (FProc.canReadLine()) {
                const QByteArray line = FProc.readLine();
                if (line.startsWith(until))
                    return QString::fromUtf8(line.mid(qsizetype(strlen(until)) + 1)).chopped(1);
            }
            if (FProc.state() == QProcess::NotRunning)
                return QStringLiteral("<gone>");
            FProc.waitForReadyRead(50);
        }
        return QStringLiteral("<timeout>");
    }
    std::unique_ptr<QTemporaryDir> FHome;
    QProcess FProc;
    QString FTag;
};
