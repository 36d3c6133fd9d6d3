// Runs the object record cases of tests/data/recread/objrec and of KIV_TEST_CORPUS: each
// record is read into an object made for its type, the object's fields are compared with
// the case, and the object is written back.
#include "appui/TRecReader.h"
#include "pages/TBtnRecWriter.h"
#include "pages/TObjFactory.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"
#include "support/recread/TObjFieldDump.h"
#include "support/recread/TObjRecCase.h"

#include <gtest/gtest.h>

namespace {
// The page the writers are handed; they ask nothing of it.
class TNoPage final : public TPageData {
public:
    std::unique_ptr<TKivObj> CreateObj(TKivObjType) override { return nullptr; }
    bool RetypesOlderForms() const override { return false; }
    void FixLoadedObj(TKivObj&) override {}
    void AttachObj(std::unique_ptr<TKivObj>) override {}
};

std::string HexText(const QByteArray& b) { return b.toHex(' ').toStdString(); }
}

TEST(ObjRecCases, EveryCaseReadsItsFieldsAndWritesItsRecord)
{
    TRecReader reader(150);
    ASSERT_TRUE(reader.Load()) << reader.ErrorText().toStdString();
    const std::vector<TObjRecCase> cases = TObjRecCase::All();
    // Without a minimum count, a missing or empty case folder would let the loop pass with nothing
    // checked.
    ASSERT_GE(cases.size(), 10u);
    for (const TObjRecCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        ASSERT_TRUE(c.Error.isEmpty()) << c.Error.toStdString();
        TPageEnv env;
        env.PrjVersion = c.Version;
        env.PanelModel = c.Model;
        env.PagesCurrent = c.Wide;
        // The type is big-endian in the first two bytes, so 00 0D gives 13. The quint8 casts keep
        // a byte of 0x80 or more from being widened as a negative number.
        const TKivObjType type = TKivObjType(quint8(c.Record[0]) << 8 | quint8(c.Record[1]));
        std::unique_ptr<TKivObj> o = TObjFactory::CreateObj(type, env, {});
        ASSERT_TRUE(o) << "no object for type " << type;
        const int len = reader.Entries().DatatoObjInfo(o.get(), reinterpret_cast<const uchar*>(c.Record.constData()),
                                                       0, c.Model);
        // The reader returns the length it took, which must be the one the record states in bytes
        // 2 and 3.
        EXPECT_EQ(len, quint8(c.Record[2]) << 8 | quint8(c.Record[3]));
        const QMap<QString, QString> fields = TObjFieldDump::Fields(*o);
        for (const auto& [name, value] : c.Expect) {
            // Looked up first because a const QMap yields an empty string for an unknown key, and
            // a misspelt name with an empty expected value would then pass.
            ASSERT_TRUE(fields.contains(name)) << "no field " << name.toStdString();
            EXPECT_EQ(fields[name].toStdString(), value.toStdString()) << name.toStdString();
        }
        if (!c.CheckReencode)
            continue;
        o->BmpRePaint();
        QByteArray out;
        // Type 13 has a writer of its own that takes the panel model; the other types share one
        // that takes a page.
        if (type == 13)
            TBtnRecWriter::WriteBtn(*o, out, c.Model);
        else
            TObjRecWriters::Write(TNoPage(), *o, out);
        // An empty Reencode means the record must come back byte for byte; otherwise it holds the
        // bytes expected instead. Both sides are compared as spaced hex, so a mismatch prints
        // readably.
        EXPECT_EQ(HexText(out), HexText(c.Reencode.isEmpty() ? c.Record : c.Reencode));
    }
}
