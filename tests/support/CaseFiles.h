#pragma once
// Case tables kept as text files: one case a line, cells between separators, blank lines
// and lines starting with '#' skipped. Read from tests/data/<folder> and, when
// KIV_TEST_CORPUS is set, from the corpus folder and its <folder> below it.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <vector>

struct TCaseLine {
    QString Where;  // file name and line number
    QStringList Col;
};

inline std::vector<TCaseLine> LoadCaseLines(const QString& folder, const QString& pattern,
                                             const QRegularExpression& separator,
                                             const QStringList& except = {})
{
    QStringList files;
    auto add = [&](const QString& dir) {
        for (const QString& name : QDir(dir).entryList({pattern}, QDir::Files, QDir::Name))
            if (!except.contains(name))
                files << QDir(dir).filePath(name);
    };
    add(TestEnv::DataDir() + "/" + folder);
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty()) {
        add(corpus);
        add(corpus + "/" + folder);
    }
    std::vector<TCaseLine> cases;
    for (const QString& path : files) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        QTextStream in(&f);
        int n = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++n;
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
                continue;
            TCaseLine c{QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(n), {}};
            for (const QString& cell : line.split(separator))
                c.Col << cell.trimmed();
            cases.push_back(c);
        }
    }
    return cases;
}
