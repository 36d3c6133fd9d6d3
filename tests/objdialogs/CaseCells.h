#pragma once
// The cells of the setting dialogs' case tables: "" is an empty text, <c x n> stands for
// n copies of the character c.
#include <QRegularExpression>
#include <QString>
#include <string>

inline std::string W(const QString& s) { return s.toStdString(); }

inline QString Cell(QString s)
{
    s = s.trimmed();
    if (s == QLatin1String("\"\""))
        return QString("");
    static const QRegularExpression rep(QStringLiteral("^<(.) x (\\d+)>$"));
    if (const auto m = rep.match(s); m.hasMatch())
        return QString(m.captured(2).toInt(), m.captured(1)[0]);
    return s;
}

inline int CellInt(const QString& s, int base = 10) { return Cell(s).toInt(nullptr, base); }
inline bool CellSkip(const QString& s) { return Cell(s) == QLatin1String("-"); }

// The tables of the dialogs beyond the numeric ones; false for a table they do not know.
bool RunFormCase(const QString& kind, const QStringList& cols, const QString& where);
// The picture and lamp dialog's table.
bool RunBmpCase(const QString& kind, const QStringList& cols, const QString& where);

class TStateDlgLogic;
// A multi-state dialog: the mode ("bit", "val", "lsb") chosen as by a click.
void ChooseMode(TStateDlgLogic& d, const QString& mode);
// The count typed, then each state's range value typed ("" a comma list, states 0..);
// false when a value was refused as typed.
bool TypeValues(TStateDlgLogic& d, const QString& values);
// The drive-product link tables; false for a table they do not know.
bool RunQKCase(const QString& kind, const QStringList& cols, const QString& where);
