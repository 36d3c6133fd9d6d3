#pragma once
// The record the page writers store for an object, to show that a refused or cancelled
// dialog left the object as it was.
#include "pages/TObjRecWriters.h"
#include "pages/TPageData.h"

#include <QByteArray>

class TNoRecPage final : public TPageData {
public:
    std::unique_ptr<TKivObj> CreateObj(TKivObjType) override { return nullptr; }
    bool RetypesOlderForms() const override { return false; }
    void FixLoadedObj(TKivObj&) override {}
    void AttachObj(std::unique_ptr<TKivObj>) override {}
};

inline QByteArray RecBytes(TKivObj& obj)
{
    QByteArray rec;
    TObjRecWriters::Write(TNoRecPage(), obj, rec);
    return rec;
}
