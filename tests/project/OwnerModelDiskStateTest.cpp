// What an editor knows of its project's files, alone: which file another program changed
// since, whether a set is one it read or wrote, and what a copy's editor knew coming back.
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "project/TPrjDiskState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <utime.h>

namespace {
class OwnerModelDiskState : public ::testing::Test {
public:
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    QStringList Set() const { return {P("Demo.kve"), P("Demo.Til"), P("Demo.kve.Sta"), P("Demo.rcp")}; }
    void Note()
    {
        ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "project"));
        ASSERT_TRUE(TSafeFile::Write(P("Demo.Til"), "titles"));
        ASSERT_TRUE(TSafeFile::Write(P("Demo.kve.Sta"), "start"));
        QFile::remove(P("Demo.rcp"));
        S = {};
        S.Note(P("Demo.kve"), Set());
    }
    QTemporaryDir Tmp;
    TPrjDiskState S;
};
}

TEST_F(OwnerModelDiskState, TellsWhichFileAnotherProgramChanged)
{
    struct TCase {
        const char* Name;
        std::function<void(OwnerModelDiskState&)> Do;
        const char* Changed;  // "" for none
    };
    const TCase cases[] = {
        {"nothing", [](OwnerModelDiskState&) {}, ""},
        {"titles rewritten", [](OwnerModelDiskState& t) { TSafeFile::Write(t.P("Demo.Til"), "other"); }, "Demo.Til"},
        {"titles written again the same", [](OwnerModelDiskState& t) { TSafeFile::Write(t.P("Demo.Til"), "titles"); }, ""},
        {"touched", [](OwnerModelDiskState& t) { ::utime(QFile::encodeName(t.P("Demo.kve.Sta")).constData(), nullptr); }, ""},
        {"a recipe added", [](OwnerModelDiskState& t) { TSafeFile::Write(t.P("Demo.rcp"), "recipe"); }, "Demo.rcp"},
        {"the start-up screen removed", [](OwnerModelDiskState& t) { QFile::remove(t.P("Demo.kve.Sta")); }, "Demo.kve.Sta"},
        {"the project file removed", [](OwnerModelDiskState& t) { QFile::remove(t.P("Demo.kve")); }, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Note();
        c.Do(*this);
        EXPECT_EQ(S.Changed(P("Demo.kve")), *c.Changed ? P(QLatin1String(c.Changed)) : QString());
    }
    // Another project's set is not this one's to judge, and not known.
    EXPECT_EQ(S.Changed(P("Other.kve")), QString());
    EXPECT_TRUE(S.Knows(P("Demo.kve")));
    EXPECT_TRUE(S.Knows(P("./Demo.kve")));
    EXPECT_FALSE(S.Knows(P("Other.kve")));
}

// What a copy's editor knew comes back: a file saved after it is asked about, though it
// is unchanged since this open.
TEST_F(OwnerModelDiskState, WhatACopysEditorKnewComesBack)
{
    Note();
    const auto base = S.Base();
    ASSERT_EQ(base.size(), 4u);
    EXPECT_EQ(base[0].first, QStringLiteral("Demo.kve"));
    EXPECT_EQ(base[0].second, TSafeFileSet::Digest("project"));
    EXPECT_TRUE(base[3].second.isEmpty());  // no recipe was there
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "saved after the copy"));
    ASSERT_TRUE(TSafeFile::Write(P("Demo.rcp"), "recipe added after the copy"));
    S.Note(P("Demo.kve"), Set());
    EXPECT_EQ(S.Changed(P("Demo.kve")), QString());
    S.TakeBase(base);
    EXPECT_EQ(S.Changed(P("Demo.kve")), P("Demo.kve"));
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "project"));
    EXPECT_EQ(S.Changed(P("Demo.kve")), P("Demo.rcp"));
}
