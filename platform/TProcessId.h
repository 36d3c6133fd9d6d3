#pragma once
#include <QString>

// Who an editor process is: its computer, its process id with the start of that process and
// the boot it ran in, and the short mark of all that which its temporaries, journals and
// locks carry. The lock and the safe writer both ask it; the answer follows a fork.
class TProcessId final {
public:
    QString Host;
    qint64 Pid = 0;
    qint64 Start = -1;  // the process's start since boot; -1 where not known
    QString Boot;       // the computer's boot the process ran in

    static TProcessId Self();
    // Whether the process o names runs on this computer and is that process. Without a
    // start (a lock of an earlier format) the process must run a program of this one's name.
    static bool Lives(const TProcessId& o);

    // Whether process pid runs a program of this one's name (an editor, of any version).
    static bool RunsThisProgram(qint64 pid);

    static QString SelfTag();
    static constexpr int TagLength = 12;
    enum class TTagOwner { Self, Lives, Gone, OtherHost };
    static TTagOwner TagOwner(const QString& tag);

    // Tests stand for another computer where no name of its own can be given to a process:
    // this process then says it runs on host (empty: the system's name again).
    static void SetHostForTests(const QString& host);
};
