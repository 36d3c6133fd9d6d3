#include "inspector/TPropRows.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropGrid.h"
#include "inspector/TPropRowsBtn.h"
#include "inspector/TPropRowsNum.h"
#include "platform/CodePage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <map>

namespace PropRows {

namespace {

using K = TPropBase::TKind;

const std::vector<quint8> PosKinds{K::pkGroup, K::pkVal, K::pkVal, K::pkVal, K::pkVal};

// The object's own rows after the position rows, by table.
std::vector<quint8> OwnKinds(const QString& table)
{
    if (table == QLatin1String("ObjTxt"))
        return {K::pkComboTxt, K::pkComboTxt, K::pkComboTxt, K::pkComboTxt, K::pkFontDlg, K::pkTxtMultiLine};
    if (table == QLatin1String("ObjMetrol"))
        return {K::pkComboTxt, K::pkComboBmp};
    if (table == QLatin1String("ObjVal"))
        return PropRowsNum::ValKinds();
    if (table == QLatin1String("ObjSetVal"))
        return PropRowsNum::SetValKinds();
    if (table == QLatin1String("ObjBtn") || table == QLatin1String("ObjParamWrite"))
        return PropRowsBtn::BtnKinds();
    // Lamps, pictures, message, gauges, curves and clock: the device rows first where they
    // have a device.
    const auto dev = [](std::initializer_list<quint8> own) {
        const quint8 head[] = {K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal};
        std::vector<quint8> k(std::begin(head), std::end(head));
        k.resize(std::size(head) + own.size());
        std::copy(own.begin(), own.end(), k.begin() + std::ssize(head));
        return k;
    };
    const quint8 C = K::pkComboTxt, N = K::pkVal, T = K::pkTextVal, P = K::pkComboBmp, S = K::pkComboVal;
    if (table == QLatin1String("ObjBitMap"))
        return dev({C, P, P});
    if (table == QLatin1String("ObjVrgMap"))
        return dev({C, C, S, T, P, C});
    if (table == QLatin1String("ObjStBmp"))
        return {K::pkBmpDlg};
    if (table == QLatin1String("ObjLight"))
        return dev({C, C, C, N, S, T, K::pkBmpDlg, K::pkText, K::pkFontDlg, C});
    if (table == QLatin1String("ObjActBmp"))
        return dev({C, C, C, N, S, T, K::pkBmpDlg, C});
    if (table == QLatin1String("ObjMessage"))
        return dev({C, C, C, C, C, C, N, S, T, K::pkText, K::pkFontDlg, C});
    if (table == QLatin1String("ObjScale"))
        return {C, C, C, N, N, C, T, T};
    if (table == QLatin1String("ObjProgBar"))
        return dev({C, C, C, T, T});
    if (table == QLatin1String("ObjCirMeter"))
        return dev({C, C, N, N, C, N, N, T, T});
    if (table == QLatin1String("ObjCurve"))
        return dev({T, T});
    if (table == QLatin1String("ObjXY"))
        return dev({T, T, T, T});
    if (table == QLatin1String("ObjRtc"))
        return dev({C, C, C, C, C, C});
    return {};
}

bool HasOwnTable(int objType)
{
    switch (objType) {
    case 10: case 11: case 21: case 25: return false;
    default: return true;
    }
}

}

QString DbFile(int langIndex)
{
    switch (langIndex) {
    case 0: return QStringLiteral("objins.db");
    case 1: return QStringLiteral("objchs.db");
    case 3: case 4: return QStringLiteral("objrus.db");
    default: return QStringLiteral("objenu.db");
    }
}

QString TableName(int objType)
{
    switch (objType) {
    case 1: case 10: case 11: case 21: case 25: return QStringLiteral("ObjTxt");
    case 2: case 22: return QStringLiteral("ObjVal");
    case 3: return QStringLiteral("ObjBitMap");
    case 4: return QStringLiteral("ObjVrgMap");
    case 5: return QStringLiteral("ObjStBmp");
    case 6: return QStringLiteral("ObjActBmp");
    case 7: return QStringLiteral("ObjScale");
    case 8: return QStringLiteral("ObjProgBar");
    case 9: return QStringLiteral("ObjCirMeter");
    case 12: return QStringLiteral("ObjMessage");
    case 13: return QStringLiteral("ObjBtn");
    case 14: return QStringLiteral("ObjCurve");
    case 15: return QStringLiteral("ObjXY");
    case 16: return QStringLiteral("ObjRtc");
    case 18: return QStringLiteral("ObjLight");
    case 19: return QStringLiteral("ObjMetrol");
    case 20: case 23: return QStringLiteral("ObjSetVal");
    case 24: return QStringLiteral("ObjParamWrite");
    default: return {};
    }
}

std::vector<quint8> Kinds(int objType)
{
    const QString table = TableName(objType);
    if (table.isEmpty())
        return {};
    std::vector<quint8> kinds = PosKinds;
    if (HasOwnTable(objType)) {
        const std::vector<quint8> own = OwnKinds(table);
        kinds.insert(kinds.end(), own.begin(), own.end());
    }
    return kinds;
}

namespace {
// A row of a row table as stored.
struct TStoredRow {
    QString Name, Text;
    int Kind = 0, Level = 0;
    bool Visible = false, HasParent = false;
    // The name in the legacy code page it was last converted to: the same rows are loaded
    // at every click on an object.
    QByteArray Narrow;
    QString NarrowIn;
};

// The open connection to a row file, made at its first table's read and kept for the next
// tables: each opening parses the file's whole schema again, which costs several times the
// query of one table. Made anew when the file is no longer the one it was opened on.
QSqlDatabase Connection(const QString& dbPath, const QFileInfo& file, QString& reason)
{
    struct TOpened {
        QString Conn;
        QDateTime Modified;
        qint64 Size = 0;
    };
    static std::map<QString, TOpened> opened;
    TOpened& was = opened[dbPath];
    if (!was.Conn.isEmpty()) {
        if (was.Modified == file.lastModified() && was.Size == file.size())
            return QSqlDatabase::database(was.Conn, false);
        QSqlDatabase::removeDatabase(was.Conn);
        was = {};
    }
    const QString conn = QStringLiteral("objprop-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(dbPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            was = {conn, file.lastModified(), file.size()};
            return db;
        }
        reason = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(conn);
    return {};
}

// Reads a table whole in PropID order; false with the reason when it cannot be read.
bool ReadTable(const QString& dbPath, const QFileInfo& file, const QString& table, std::vector<TStoredRow>& rows,
               QString& reason)
{
    QSqlDatabase db = Connection(dbPath, file, reason);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    // The table name is one of ours, never outside text.
    if (!q.exec(QStringLiteral("SELECT PropName, PropTxt, PropType, level, visible, PropParent FROM %1 "
                               "ORDER BY PropID").arg(table))) {
        reason = q.lastError().text();
        return false;
    }
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                        q.value(4).toInt() != 0, q.value(5).toInt() != 0, {}, {}});
    return true;
}

// The rows of a table, read once per file (one file per language) and kept while the
// program runs: the row files come with the program. Looked up without touching the disk,
// so that showing one object after another reads and stats no file. Null with the reason
// when the table cannot be read (missing: no such file), then looked for again next time.
std::vector<TStoredRow>* StoredRows(const QString& dbPath, const QString& table, QString& reason,
                                          bool& missing)
{
    static std::map<std::pair<QString, QString>, std::vector<TStoredRow>> kept;
    auto key = std::make_pair(dbPath, table);
    if (auto it = kept.find(key); it != kept.end())
        return &it->second;
    const QFileInfo file(dbPath);
    missing = !file.isFile();
    std::vector<TStoredRow> rows;
    if (missing || !ReadTable(dbPath, file, table, rows, reason))
        return nullptr;
    return &kept.emplace(std::move(key), std::move(rows)).first->second;
}
}

bool Load(TPropGrid& grid, const QString& dbPath, int objType, QString* why)
{
    grid.SetPropType(0);
    grid.SetVisiblePropType(0);
    const QString table = TableName(objType);
    const std::vector<quint8> kinds = Kinds(objType);
    auto fail = [&](const QString& reason) {
        grid.SetPropType(0);
        if (why)
            *why = reason;
        return false;
    };
    if (table.isEmpty())
        return fail(QStringLiteral("object type %1 has no rows").arg(objType));
    QString reason;
    bool missing = false;
    std::vector<TStoredRow>* rows = StoredRows(dbPath, table, reason, missing);
    if (missing)
        return fail(QStringLiteral("%1 is missing").arg(dbPath));
    if (!rows)
        return fail(QStringLiteral("%1: %2").arg(dbPath, reason));
    const CodePage::THold codePage;
    const QString legacy = CodePage::LegacyName();
    size_t n = 0;
    for (; n < kinds.size() && n < rows->size(); ++n) {
        TStoredRow& row = (*rows)[n];
        if (row.Kind != kinds[n])
            return fail(QStringLiteral("%1: %2").arg(
                dbPath, QStringLiteral("row %1 of %2 is of kind %3, not %4").arg(n).arg(table).arg(row.Kind).arg(kinds[n])));
        grid.Items.push_back(CreatePropItem(quint8(row.Kind)));
        TPropBase* item = grid.Items.back().get();
        item->WideName = row.Name;
        if (row.NarrowIn != legacy || row.Narrow.isNull()) {
            row.Narrow = WideToAnsiNew(row.Name);
            row.NarrowIn = legacy;
        }
        item->Name = row.Narrow;
        item->SetText(row.Text);
        item->Level = row.Level;
        item->SetVisible(row.Visible);
        item->Parent = row.HasParent ? grid.FindParent(item) : nullptr;
    }
    // A type without a table of its own takes the first rows of another.
    if (n < kinds.size() || (HasOwnTable(objType) && rows->size() > kinds.size()))
        return fail(QStringLiteral("%1: %2").arg(dbPath, QStringLiteral("%1 does not hold the %2 rows of object type %3")
                                                             .arg(table).arg(kinds.size()).arg(objType)));
    grid.TotalPropType = int(grid.Items.size());
    return true;
}

}
