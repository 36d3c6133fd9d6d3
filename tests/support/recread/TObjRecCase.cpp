/*
 * Reads record cases from text files. All lists the files folder by folder, in name order within
 * each, and hands their contents to Parse. Parse gathers hex text that may run over several lines
 * and turns it into bytes only after the last one. A malformed file still comes back as a case,
 * with the trouble in Error.
 */
#include "support/recread/TObjRecCase.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TObjRecCase TObjRecCase::Parse(const QString& name, const QByteArray& text)
{
    TObjRecCase c;
    c.Name = name;
    QByteArray* hexTarget = nullptr;
    QByteArray recHex, reHex;
    for (const QByteArray& raw : text.split('\n')) {
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith('#'))
            continue;
        // A line that starts with a blank goes on with the hex only while hexTarget is set; the
        // next key line clears it.
        if ((raw.startsWith(' ') || raw.startsWith('\t')) && hexTarget) {
            hexTarget->append(raw);
            continue;
        }
        hexTarget = nullptr;
        const int colon = raw.indexOf(':');
        if (colon < 0) {
            c.Error = QStringLiteral("no key: ") + QString::fromUtf8(raw);
            continue;
        }
        const QByteArray key = raw.left(colon).trimmed();
        const QByteArray value = raw.mid(colon + 1).trimmed();
        if (key == "model") {
            c.Model = value.toInt();
        } else if (key == "wide") {
            c.Wide = value.toInt() != 0;
        } else if (key == "version") {
            c.Version = value.toInt();
        } else if (key == "record") {
            recHex = value;
            hexTarget = &recHex;
        } else if (key == "expect") {
            // Splits at the first '=', so the value may hold more of them.
            const int eq = value.indexOf('=');
            c.Expect.append({QString::fromUtf8(value.left(eq)).trimmed(), QString::fromUtf8(value.mid(eq + 1)).trimmed()});
        } else if (key == "reencode") {
            // "same" changes nothing: Reencode stays empty and CheckReencode true.
            if (value == "none") {
                c.CheckReencode = false;
            } else if (value != "same") {
                reHex = value;
                hexTarget = &reHex;
            }
        } else {
            c.Error = QStringLiteral("unknown key ") + QString::fromUtf8(key);
        }
    }
    auto hex = [](QByteArray h) { return QByteArray::fromHex(h.replace(' ', "").replace('\t', "").replace('\r', "")); };
    c.Record = hex(recHex);
    c.Reencode = hex(reHex);
    // An earlier error is kept, since it may explain the short record.
    if (c.Record.size() < 4 && c.Error.isEmpty())
        c.Error = QStringLiteral("no record");
    return c;
}

std::vector<TObjRecCase> TObjRecCase::All()
{
    QStringList dirs{TestEnv::DataDir() + QStringLiteral("/recread/objrec")};
    const QString corpus = TestEnv::CorpusDir();
    // An empty corpus path would otherwise add the current directory and "/objrec".
    if (!corpus.isEmpty())
        dirs << corpus << corpus + QStringLiteral("/objrec");
    std::vector<TObjRecCase> cases;
    for (const QString& dir : dirs) {
        for (const QFileInfo& fi : QDir(dir).entryInfoList({QStringLiteral("*.objrec")}, QDir::Files, QDir::Name)) {
            QFile f(fi.filePath());
            if (f.open(QIODevice::ReadOnly))
                cases.push_back(Parse(fi.fileName(), f.readAll()));
        }
    }
    return cases;
}
