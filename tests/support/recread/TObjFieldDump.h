#pragma once
#include <QMap>
#include <QString>

class TKivObj;

// The fields of an object as the record cases name them ("Name" -> value text). Lists are
// joined with "|"; pictures appear as "WxH". Every object type's stored fields belong here.
class TObjFieldDump final {
public:
    TObjFieldDump() = delete;
    static QMap<QString, QString> Fields(const TKivObj& o);
};
