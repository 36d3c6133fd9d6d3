// The panel protocol dialog: line bytes to lists and back, the pages by model, which ports
// OK writes, untouched ports kept whole, and the project marked modified.
#include "objdialogs/ViewFixture.h"
#include "projsettings/TFrmHMIProto.h"

#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

// In these cases the high nibble holds the baud code, bit 3 the data bits, bits 2-1 the parity and
// bit 0 the stop bits. 91 is 0x5B: code 5 gives index 0, then 1, 01 and 1 give 8, odd, 2.
TEST(HMIProtoLogic, LineBytesAndListIndexes)
{
    struct Case {
        quint8 line;
        std::array<int, 4> idx;  // baud, data, parity, stop
        // Differs from line only where a field can't survive the round trip through the list
        // indexes.
        quint8 back;
    };
    const Case cases[] = {
        {4, {1, 0, 2, 0}, 4},          // 9600, 7, even, 1
        {91, {0, 1, 1, 1}, 91},        // 4800, 8, odd, 2
        {64, {5, 0, 0, 0}, 64},        // 115200, 7, none, 1
        {0x34, {4, 0, 2, 0}, 0x34},    // 57600
        {0x74, {0, 0, 2, 0}, 0x54},    // a baud code without item: 4800, stored as code 5
        {0x06, {1, 0, -1, 0}, 0x06},   // parity 3 has no item: its bits stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFrmHMIProtoLogic::Decode(c.line), c.idx) << int(c.line);
        // Encode also takes the old byte, because an index of -1 carries no value and that field's
        // bits must come from there.
        EXPECT_EQ(TFrmHMIProtoLogic::Encode(c.idx, c.line), c.back) << int(c.line);
    }
}

TEST(HMIProtoLogic, PagesAndWrittenPortsByModel)
{
    struct Case {
        int model;
        std::array<bool, 3> shown;
        int active;
        // Not the same as shown: model 2 shows only the first page yet writes two ports, and model
        // 6 shows only the third yet writes all three.
        std::array<bool, 3> written;
    };
    const Case cases[] = {
        {6, {false, false, true}, 2, {true, true, true}},
        {2, {true, false, false}, 0, {true, true, false}},
        {4, {true, false, false}, 0, {true, true, false}},
        {5, {true, false, false}, 0, {true, true, false}},
        {7, {true, true, false}, 1, {true, true, false}},
        {0x19, {true, true, false}, 1, {true, true, false}},
    };
    for (const Case& c : cases) {
        std::array<quint8, 3> line{4, 4, 4};
        int modified = 0;
        TFrmHMIProtoLogic d({c.model, {&line[0], &line[1], &line[2]}, [&] { ++modified; }});
        d.FormShow();
        EXPECT_EQ(d.PageShown, c.shown) << c.model;
        EXPECT_EQ(d.ActivePage, c.active) << c.model;
        // The bytes start at 4, baud index 1, so index 5 changes every port, including those
        // without a page.
        for (auto& p : d.Port)
            p.Baud.Index = 5;  // 115200 on every port
        d.Ok_BtnClick();
        // Only the baud nibble moves: 0x04 becomes 0x44.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(line[i], c.written[i] ? 0x44 : 4) << c.model << " COM" << i + 1;
        EXPECT_EQ(modified, 1);
    }
}

TEST(HMIProtoLogic, UntouchedPortsKeepTheirBytes)
{
    // Bytes that re-encoding could damage: 0x77 has baud code 7, which has no item and would come
    // back as 0x57.
    std::array<quint8, 3> line{0x77, 0x06, 0x9F};
    // Model 6 is used because its OK writes all three ports. The callback is empty, so OK must
    // also work without one.
    TFrmHMIProtoLogic d({6, {&line[0], &line[1], &line[2]}, {}});
    d.FormShow();
    d.Ok_BtnClick();
    EXPECT_EQ(line, (std::array<quint8, 3>{0x77, 0x06, 0x9F}));
    d.Port[1].Stop.Index = 1;  // a touched port: its parity bits stay, its stop bit changes
    d.Ok_BtnClick();
    EXPECT_EQ(line[1], 0x07);
}

namespace {
struct HMIProtoView : ViewFixture {};
}

TEST_F(HMIProtoView, ChoicesThroughTheListsAndCancel)
{
    std::array<quint8, 3> line{4, 4, 4};
    int modified = 0;
    TFrmHMIProto d(&Main, {7, {&line[0], &line[1], &line[2]}, [&] { ++modified; }});
    d.show();
    EXPECT_EQ(d.PCCom->currentIndex(), 1);
    EXPECT_FALSE(d.PCCom->isTabVisible(2));
    auto* baud = Find<QComboBox>(&d, "BaudRate232_Box");
    EXPECT_EQ(baud->currentText(), "9600");
    EXPECT_EQ(Find<QComboBox>(&d, "Check232_Box")->currentText(), "Even");
    Choose(baud, 0);
    Choose(Find<QComboBox>(&d, "DataBit232_Box"), 1);
    Choose(Find<QComboBox>(&d, "Check232_Box"), 1);
    // With this fourth choice the first port goes from 4 to 0x5B, which is 91.
    Choose(Find<QComboBox>(&d, "StopBit232_Box"), 1);
    d.PCCom->setCurrentIndex(0);
    SaveGrab(d, QCoreApplication::applicationDirPath() + "/FrmHMIProto.png");
    d.Ok_Btn->click();
    // Model 7 also writes the second port, but it was not touched and keeps its 4.
    EXPECT_EQ(line, (std::array<quint8, 3>{91, 4, 4}));
    EXPECT_EQ(modified, 1);

    // Shares the bytes and the counter with the first dialog, so modified must stay at 1 after
    // Cancel.
    TFrmHMIProto c(&Main, {7, {&line[0], &line[1], &line[2]}, [&] { ++modified; }});
    c.show();
    Choose(Find<QComboBox>(&c, "BaudRate485_Box"), 5);
    c.Cancel_Btn->click();
    EXPECT_EQ(line[1], 4);
    EXPECT_EQ(modified, 1);
}
