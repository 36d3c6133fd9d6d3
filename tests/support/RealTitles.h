#pragma once
// Short page titles as panel makers write them, by the code page of the system they were
// written on (tests/data/project/RealTitles.tsv), and title files of them as earlier editors
// wrote them: "[Title]", then a line each, in the code page's bytes, CR LF.
#include "platform/CodePage.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QString>
#include <QStringList>

#include <map>

namespace RealTitles {
inline const char* const CodePages[] = {"CP936", "CP950", "CP1251", "CP1252"};

// The titles of each code page, in the table's order.
inline const std::map<QString, QStringList>& ByCodePage()
{
    static const std::map<QString, QStringList> table = [] {
        std::map<QString, QStringList> out;
        const QString text = QString::fromUtf8(TestFiles::Bytes(TestEnv::DataDir() + QStringLiteral("/project/RealTitles.tsv")));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() == 2)
                out[f[0]] << f[1];
        }
        return out;
    }();
    return table;
}

// A title file of titles in a code page (nullptr: UTF-8 without a mark), as an earlier editor wrote it.
inline QByteArray File(const QStringList& titles, const char* codePage)
{
    QString text = QStringLiteral("[Title]\r\n");
    for (const QString& t : titles)
        text += t + QStringLiteral("\r\n");
    return codePage ? CodePage::ToCodePage(text, QLatin1String(codePage)) : text.toUtf8();
}
}
