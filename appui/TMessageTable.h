#pragma once
#include <QString>

class TMsgList;

// Reads the numbered messages of one language from the message database "Msg.db"
// (SQLite, table "Message", one text column per language), read only.
class TMessageTable final {
public:
    // The database the editor uses: the user's copy when there is one, else the installed one.
    static QString DefaultPath();
    // Fills list with the column of langIndex. Row "MsgNo" n becomes message n (numbers
    // the table skips read as placeholders); a table without that column is taken in its
    // own row order. Returns false, leaving list empty, when the database, the table or the
    // column cannot be read.
    static bool Load(const QString& dbPath, int langIndex, TMsgList& list, QString* error = nullptr);
    // How many times Load read a database since the program started.
    static int Loads();
};
