#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

// One object record case of a file under tests/data/recread/objrec (or KIV_TEST_CORPUS):
//
//   # comment
//   model: 7                 panel model handed to the reader (default 0)
//   wide: 0                  the project's pages hold wide texts (default 1)
//   version: 108             the objects' format version (default 150)
//   record: 00 03 00 1a ...  the record in hex; lines that start with blanks go on with it
//   expect: OnBmp=4          a field of the object read from it (see TObjFieldDump)
//   reencode: same           the record written from that object: "same", "none" or hex
//
// The object is made by the object factory for the record's type code.
struct TObjRecCase {
    QString Name;
    int Model = 0;
    bool Wide = true;
    int Version = 150;
    QByteArray Record;
    QList<QPair<QString, QString>> Expect;
    bool CheckReencode = true;
    QByteArray Reencode;      // empty with CheckReencode: the record itself
    QString Error;            // a file that could not be read as a case

    static TObjRecCase Parse(const QString& name, const QByteArray& text);
    // The files of the tree and of the corpus folder (and its objrec subfolder).
    static std::vector<TObjRecCase> All();
};
