// The default port and station dialog: the stored-block walk changes exactly the port and
// station bytes of the listed record codes and stops safely on damage; the project's and
// the live page's references; the port items by model; the view.
#include "KivObj/KivObj.h"
#include "objdialogs/ViewFixture.h"
#include "pages/TObjRefs.h"
#include "pages/TPrntmp.h"
#include "project/TPrjData.h"
#include "projsettings/TFrmSelCom.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <set>

namespace {
// A stored record of a code and length, every byte after the head distinct from the
// values the tests write.
QByteArray Record(int code, int len)
{
    // The head is four bytes, code then length, high byte first: code 1003 (0x03EB) gives 03 EB,
    // and length 44 gives 00 2C. Filler starts at 0x44 and, for 44 bytes, ends at 0x6B, so it
    // never equals the 0, 1 or 9 written by the tests.
    QByteArray r(len, '\0');
    r[0] = char(code >> 8);
    r[1] = char(code & 0xFF);
    r[2] = char(len >> 8);
    r[3] = char(len & 0xFF);
    for (int i = 4; i < len; ++i)
        r[i] = char(0x40 + i);
    return r;
}

// The three lists split the codes by expected effect: one port and station pair, three pairs, or
// no change. The codes 1000, 1001, 1002 and 1006 have their own offsets below.
const std::vector<int> OneRef{2, 3, 4, 6, 8, 9, 12, 14, 15, 16, 18, 22};
const std::vector<int> ThreeRef{13, 20, 23};
const std::vector<int> Untouched{1, 5, 7, 10, 11, 17, 19, 21, 24, 25, 1003, 1004, 1009, 1010};

// The offsets the table gives a code: port bytes, station bytes.
std::pair<std::vector<int>, std::vector<int>> Offsets(int code)
{
    // The station byte comes directly before the port byte, and repeated references lie 9 bytes
    // apart: ports at 20, 29 and 38, stations at 19, 28 and 37.
    if (std::count(ThreeRef.begin(), ThreeRef.end(), code))
        return {{20, 29, 38}, {19, 28, 37}};
    if (std::count(OneRef.begin(), OneRef.end(), code))
        return {{20}, {19}};
    if (code == 1000 || code == 1002 || code == 1006)
        return {{10}, {9}};
    if (code == 1001)
        return {{10, 19, 28}, {9, 18, 27}};
    // A code with no entry gets two empty lists, so every byte of its record is expected to stay.
    return {};
}
}

TEST(SelComBlock, OneRecordOfEveryCodeChangesExactlyItsPortAndStationBytes)
{
    // All codes share one block, so a wrong step over one record would also spoil the results for
    // those after it.
    std::vector<int> codes = OneRef;
    codes.insert(codes.end(), ThreeRef.begin(), ThreeRef.end());
    codes.insert(codes.end(), {1000, 1001, 1002, 1006});
    codes.insert(codes.end(), Untouched.begin(), Untouched.end());
    QByteArray block;
    std::set<int> ports, stations;
    for (int code : codes) {
        // The record's start is taken before it is appended, which turns its offsets into
        // positions in the whole block. Length 44 leaves room for the highest offset, 38.
        const int at = int(block.size());
        const auto [p, s] = Offsets(code);
        for (int o : p)
            ports.insert(at + o);
        for (int o : s)
            stations.insert(at + o);
        block += Record(code, 44);
    }
    struct Case {
        bool port, station;
    };
    // The two flags are tried in all four combinations; with both off the block must come back
    // identical.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        QByteArray patched = block;
        TFrmSelComLogic::PatchBlock(patched, {1, 0, c.port, c.station});
        ASSERT_EQ(patched.size(), block.size());
        for (int i = 0; i < int(block.size()); ++i) {
            // With its flag off, a port or station byte falls through to the last branch and must
            // keep its old value.
            if (c.port && ports.count(i)) {
                EXPECT_EQ(patched[i], 1) << i;
            } else if (c.station && stations.count(i)) {
                EXPECT_EQ(patched[i], 0) << i;
            } else {
                EXPECT_EQ(patched[i], block[i]) << "byte " << i << " of a record not to change";
            }
        }
    }
}

TEST(SelComBlock, DamagedBlocksEndTheWalkAndShortRecordsAreSkipped)
{
    // At 24 bytes the record has room for the bytes at 19 and 20. In two joined records the second
    // starts at 24, so its length bytes are 26 and 27.
    const QByteArray lamp = Record(3, 24);
    QByteArray zero = lamp + lamp;
    zero[26] = zero[27] = 0;  // the second record says length 0
    QByteArray tiny = lamp + lamp;
    // Length 3 is less than the four-byte head itself.
    tiny[27] = 3;
    QByteArray past = lamp + lamp;
    // Length 25 from offset 24 would end at 49, one byte beyond the 48-byte block.
    past[27] = 25;
    struct Case {
        const char* why;
        QByteArray block;
        std::vector<int> patched;  // where port (+1) and station (+0) change: record starts
    };
    // Damage in the second record doesn't undo the first, which stays patched. A 20-byte record
    // has no byte 20, so it is left alone, but its length still leads to the next record at 20.
    // The cut head passes its size explicitly because its first byte is zero.
    const Case cases[] = {
        {"zero length ends", zero, {0}},
        {"length under 4 ends", tiny, {0}},
        {"a record past the end ends", past, {0}},
        {"a cut record at the end", lamp + lamp.left(10), {0}},
        {"a short record is skipped, the next is reached", Record(3, 20) + lamp, {20}},
        {"a cut head", QByteArray("\x00\x03", 2), {}},
    };
    for (const Case& c : cases) {
        QByteArray want = c.block;
        // The expected block is built from the record starts: station 9 at offset 19, port 1 at
        // offset 20.
        for (int at : c.patched) {
            want[at + 19] = 9;
            want[at + 20] = 1;
        }
        QByteArray b = c.block;
        TFrmSelComLogic::PatchBlock(b, {1, 9, true, true});
        EXPECT_EQ(b, want) << c.why;
    }
}

TEST(SelComRecords, ProjectRecordsByModelRecipeAndClock)
{
    for (bool extras : {false, true}) {
        TPrjData prj;
        prj.PanelModel = 4;  // 16 system keys
        // Creates the recipe record that is dereferenced at the end; it exists in both rounds, so
        // only the flag decides whether it changes.
        prj.RcpCreate();
        // The model has 16 keys, so index 15 is the last to be patched and index 16 must keep its
        // station.
        const int keys = prj.FunKeyCount();
        TFrmSelComLogic::PatchPrj(prj, extras, extras, {1, 33, true, true});
        EXPECT_EQ(prj.SysFunKey[0].WrStation, 33);
        EXPECT_EQ(prj.SysFunKey[size_t(keys - 1)].NtPort, 1);
        EXPECT_NE(prj.SysFunKey[size_t(keys)].RdStation, 33);
        EXPECT_EQ(prj.SysResp[1].Station, 33);
        EXPECT_EQ(prj.HdrDevRef[0].Port, 1);
        EXPECT_EQ(prj.BlkWrite.Station, 33);
        EXPECT_EQ(prj.PowerOnMacro.Station, 33);
        EXPECT_EQ(prj.ParaData.Port, 1);
        // Comparing the equality with the flag tests both directions: patched when extras is true,
        // left alone when it is false.
        EXPECT_EQ(prj.RcpRec->Station == 33, extras);
        EXPECT_EQ(prj.ClockValSet.Station == 33, extras);
    }
}

TEST(SelComRecords, LivePageObjectsOfTheListedTypesOnly)
{
    TPrntmp page;
    // The object list has to be created before objects can be added.
    page.ObjList.emplace();
    // Types 3 and 13 are among the codes with references to patch, 1 and 19 among the untouched
    // ones. An object that could not be created is skipped here and caught by the count of 4.
    for (TKivObjType t : {TKivObjType(3), TKivObjType(13), TKivObjType(1), TKivObjType(19)})
        if (auto o = page.CreateObj(t))
            page.ObjList->push_back(std::move(o));
    ASSERT_EQ(page.ObjList->size(), 4u);
    // Address -1 marks the page number as having no device. Station 4 is a start value that would
    // reveal a write.
    page.PgWriteDev.Addr = -1;
    page.PgWriteDev.Station = 4;
    page.PgAlarm[1].Station = 4;
    // The count 14 covers page keys 0 to 13, so key 14 is checked as the first one left alone.
    TFrmSelComLogic::PatchPage(page, 14, {1, 44, true, true});
    for (const auto& o : *page.ObjList) {
        const auto refs = TObjRefs::Of(*o);
        for (const auto& r : refs)
            if (r.Exists() && r.Station) {
                EXPECT_EQ(*r.Station == 44, o->ObjType == 3 || o->ObjType == 13) << o->ObjType;
            }
    }
    EXPECT_EQ(page.PgWriteDev.Station, 4);  // no page-number device: left alone
    EXPECT_EQ(page.PgAlarm[1].Station, 44);
    EXPECT_EQ(page.PgFunKey[13].WrStation, 44);
    EXPECT_NE(page.PgFunKey[14].WrStation, 44);
}

TEST(SelComLogic, PortItemsByModel)
{
    // The uid field is the expected state of both the station check box and its group.
    struct Case {
        int model, lang;
        quint8 port;
        QStringList items;
        int index;
        bool uid;
    };
    const auto msg = [](int n) { return QStringLiteral("#%1").arg(n); };
    // On model 6 the first item's text depends on the language, and the station starts unchecked
    // whichever port is stored. The other models shown start with it checked.
    const Case cases[] = {
        {2, 2, 1, {"COM1(RS232)"}, 0, true},  // a stored port beyond the items
        {5, 2, 0, {"COM1(RS232)"}, 0, true},
        {7, 2, 1, {"COM1(RS232)", "#397"}, 1, true},
        {6, 2, 1, {"Internal ComPort", "#498"}, 1, false},
        {6, 0, 0, {QStringLiteral("一體機內部設定"), "#498"}, 0, false},
        {6, 1, 0, {"#499", "#498"}, 0, false},
        {6, 3, 0, {"COM1(RS232)", "#498"}, 0, false},
    };
    for (const Case& c : cases) {
        TFrmSelComLogic d({c.model, c.lang, c.port, 17, msg, {}});
        d.FormShow();
        EXPECT_EQ(d.RgSelCom.Items, c.items) << c.model << "/" << c.lang;
        EXPECT_EQ(d.RgSelCom.Index, c.index);
        EXPECT_EQ(d.UD_UID.Index, 17);
        EXPECT_EQ(d.ChkBox_UID.Checked, c.uid);
        EXPECT_EQ(d.GB_UID.Enabled, c.uid);
    }
    // Model 6: the panel's own port never takes a station, even station 0 typed.
    TPortStation seen;
    TFrmSelComLogic d({6, 2, 1, 5, msg, [&](const TPortStation& c) { seen = c; }});
    d.FormShow();
    d.RgSelCom.Index = 1;
    // Setting Index is not a click, so the handler is called by hand. Choosing the second port
    // turns the station on, although opening model 6 left it off.
    d.RgSelComClick();
    EXPECT_TRUE(d.ChkBox_UID.Checked && d.ChkBox_UID.Enabled && d.GB_UID.Enabled);
    d.RgSelCom.Index = 0;
    d.RgSelComClick();
    // Station 0 is entered after going back to the first port, to show that the value is still
    // reported while SetStation stays false.
    d.UD_UID.Index = 0;
    d.BtnOKClick();
    EXPECT_EQ(seen.Port, 0);
    EXPECT_EQ(seen.Station, 0);  // the default still changes
    EXPECT_FALSE(seen.SetStation);
    EXPECT_TRUE(seen.SetPort);
}

namespace {
struct SelComView : ViewFixture {};
}

TEST_F(SelComView, ChecksAndOkThroughTheWidgets)
{
    TPortStation seen{};
    int applied = 0;
    // Model 7 opens with stored port 1 and station 3, so the second radio button must be the
    // checked one.
    TFrmSelCom d(&Main, {7, 2, 1, 3, [](int n) { return TLangHost::Msg(n); },
                         [&](const TPortStation& c) { seen = c; ++applied; }});
    d.show();
    const auto radios = d.RgSelCom->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(radios[1]->text(), TLangHost::Msg(397));
    EXPECT_EQ(d.UD_UID->value(), 3);
    // Unchecking the port disables its choices; the station box is then switched off and on again,
    // so OK reports the station alone as a change.
    d.ChkBox_Port->click();
    EXPECT_FALSE(d.RgSelCom->isEnabled());
    d.ChkBox_UID->click();
    EXPECT_FALSE(d.UD_UID->isEnabled());
    d.ChkBox_UID->click();
    d.UD_UID->setValue(200);
    SaveGrab(d, QCoreApplication::applicationDirPath() + "/FrmSelCom.png");
    d.BtnOK->click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(seen.Station, 200);
    // The port value is still passed on with its check off; SetPort tells the receiver not to
    // apply it.
    EXPECT_EQ(seen.Port, 1);
    EXPECT_FALSE(seen.SetPort);
    EXPECT_TRUE(seen.SetStation);

    // The second dialog shares the counter, which must still be 1 after Cancel.
    TFrmSelCom c(&Main, {7, 2, 1, 3, {}, [&](const TPortStation&) { ++applied; }});
    c.show();
    c.BtnCancel->click();
    EXPECT_EQ(applied, 1);
}
