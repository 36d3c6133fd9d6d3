#include "KivObj/TKivRes.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"
#include "support/KivObj/GridInPlace.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A text row that counts how many rows of its kind were freed.
class TCountedProp : public TPropBase {
public:
    static inline int Freed = 0;
    TCountedProp() : TPropBase(pkText) {}
    ~TCountedProp() override { ++Freed; }
};

template <typename T, typename... A> T* Add(TPropGrid& g, const char* name, TPropBase* parent, A... args)
{
    auto item = std::make_unique<T>(args...);
    T* raw = item.get();
    raw->Name = name;
    raw->Parent = parent;
    g.Items.push_back(std::move(item));
    return raw;
}

// Group 1 (open) with two rows, then group 2 (closed) with one row.
struct TTree {
    TPropGrid Grid;
    TPropParent* G1;
    TPropBase* A;
    TPropVal* B;
    TPropParent* G2;
    TPropComboTxt* C;
    TTree()
    {
        Grid.SetPropType(5);
        Grid.SetVisiblePropType(5);
        G1 = Add<TPropParent>(Grid, "Position", nullptr);
        G1->Open = 1;
        A = Add<TCountedProp>(Grid, "Left", G1);
        B = Add<TPropVal>(Grid, "Top", G1);
        G2 = Add<TPropParent>(Grid, "Font", nullptr);
        C = Add<TPropComboTxt>(Grid, "Size", nullptr);  // shows by its own flag
        Grid.GridInitial();
    }
};

QImage Canvas(int w = 140, int h = 60)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    return img;
}

bool Black(const QImage& img, int x, int y)
{
    return (img.pixel(x, y) & 0xFFFFFF) == 0;
}

// Whether any black pixel lies in the rectangle.
bool AnyBlack(const QImage& img, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Black(img, x, y))
                return true;
    return false;
}

QImage DrawOne(const TPropGrid& g, int col, int row)
{
    QImage img = Canvas();
    QPainter p(&img);
    g.DrawCell(p, col, row, g.CellRect(col, row));
    return img;
}

} // namespace

TEST(PropGrid, EmptyGridDrawsNothingAndRefusesEverySelection)
{
    TPropGrid g;
    EXPECT_EQ(g.Col, 1);
    EXPECT_EQ(g.DefaultRowHeight, 18);
    EXPECT_EQ(TPropGrid::ColCount, 2);
    g.GridInitial();
    EXPECT_EQ(g.RowCount, 0);
    EXPECT_EQ(DrawOne(g, 0, 0), Canvas());
    EXPECT_FALSE(g.SelectCell(0, 0));
    EXPECT_FALSE(g.SelectCell(1, 0));
    EXPECT_FALSE(g.SetCurrent(1, 0));

    // Rows that are not yet on the grid are not drawn either.
    TTree t;
    t.Grid.Row = -1;
    EXPECT_EQ(DrawOne(t.Grid, 0, 0), Canvas());
    t.Grid.Row = 0;
    EXPECT_EQ(DrawOne(t.Grid, 0, 7), Canvas());
    EXPECT_NE(DrawOne(t.Grid, 0, 0), Canvas());
}

TEST(PropGrid, SetPropTypeFreesTheRowsFromTheCountOn)
{
    TCountedProp::Freed = 0;
    {
        TTree t;
        t.Grid.SetPropType(10);
        EXPECT_EQ(t.Grid.Items.size(), 5u);
        EXPECT_EQ(t.Grid.TotalPropType, 10);
        t.Grid.SetPropType(1);
        EXPECT_EQ(t.Grid.Items.size(), 1u);
        EXPECT_EQ(TCountedProp::Freed, 1);
        // The shown rows never keep a freed row.
        EXPECT_EQ(t.Grid.VisItems, std::vector<TPropBase*>{t.G1});
        QImage img = Canvas();
        QPainter p(&img);
        t.Grid.Paint(p, img.size());
        t.Grid.SetPropType(0);
        EXPECT_TRUE(t.Grid.Items.empty());
        EXPECT_TRUE(t.Grid.VisItems.empty());
    }
    TTree t2;
    EXPECT_EQ(TCountedProp::Freed, 1);
}

TEST(PropGrid, HiddenRowsLeaveTheGridAndTheRowsBelowMoveUp)
{
    TTree t;
    EXPECT_EQ(t.Grid.RowCount, 5);
    EXPECT_EQ(t.Grid.VisItems.size(), 5u);
    t.C->SetVisible(false);
    t.Grid.Row = 4;
    t.G1->Open = 0;
    t.A->SetVisible(false);
    t.B->SetVisible(false);
    t.Grid.GridInitial();
    EXPECT_EQ(t.Grid.RowCount, 2);
    EXPECT_EQ(t.Grid.TotalVisiblePropType, 2);
    EXPECT_EQ(t.Grid.VisItems, (std::vector<TPropBase*>{t.G1, t.G2}));
    EXPECT_EQ(t.Grid.Row, 1);  // kept on the grid
}

TEST(PropGrid, FindParentWalksBackToTheGroupRow)
{
    TTree t;
    TPropGrid& g = t.Grid;
    EXPECT_EQ(g.FindParent(t.G1), t.G1);
    EXPECT_EQ(g.FindParent(t.B), t.G1);
    EXPECT_EQ(g.FindParent(t.C), t.G2);
    TPropBase other(TPropBase::pkText);
    EXPECT_EQ(g.FindParent(&other), nullptr);

    TPropGrid top;
    TPropBase* first = Add<TPropVal>(top, "Alone", nullptr);
    Add<TPropParent>(top, "Group", nullptr);
    EXPECT_EQ(top.FindParent(first), nullptr);
}

TEST(PropGrid, ShownTextsFollowTheRowsData)
{
    TPropGrid g;
    auto* val = Add<TPropVal>(g, "Value", nullptr);
    val->SetMin(-100);
    val->SetValue(-42);
    auto* list = Add<TPropComboTxt>(g, "List", nullptr);
    list->List = {QStringLiteral("none"), QStringLiteral("single"), QStringLiteral("double")};
    list->ItemIndex = 2;
    auto* msgList = Add<TPropComboTxt>(g, "Messages", nullptr);
    msgList->List = list->List;
    msgList->ItemIndex = 1;
    msgList->MsgBase = 300;
    msgList->SetText(QStringLiteral("from the message table"));
    auto* outOfList = Add<TPropComboTxt>(g, "Empty", nullptr);
    outOfList->ItemIndex = 5;
    auto* num = Add<TPropComboVal>(g, "Port", nullptr);
    num->ItemIndex = 2;
    num->ValOffset = 10;
    auto* font = Add<TPropFontDlg>(g, "Font", nullptr);
    font->Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    auto* text = Add<TPropBase>(g, "Text", nullptr, TPropBase::pkText);
    text->SetText(QStringLiteral("as set"));
    g.GridInitial();
    EXPECT_EQ(val->GetText(), QStringLiteral("-42"));
    EXPECT_EQ(list->GetText(), QStringLiteral("double"));
    EXPECT_EQ(msgList->GetText(), QStringLiteral("from the message table"));
    EXPECT_EQ(outOfList->GetText(), QString());
    EXPECT_EQ(num->GetText(), QStringLiteral("12"));
    EXPECT_EQ(font->GetText(), QStringLiteral("{Font:DejaVu Sans,9}"));
    EXPECT_EQ(text->GetText(), QStringLiteral("as set"));
}

TEST(PropGrid, SelectingNeverStartsTheGridsOwnEditor)
{
    TTree t;
    for (int col : {0, 1}) {
        t.Grid.EditingOption = true;
        EXPECT_TRUE(t.Grid.SelectCell(col, 1));
        EXPECT_FALSE(t.Grid.EditingOption) << col;
    }
    t.Grid.EditingOption = true;
    EXPECT_TRUE(t.Grid.SelectCell(2, 1));
    EXPECT_TRUE(t.Grid.EditingOption);
    EXPECT_FALSE(t.Grid.SelectCell(1, -1));
    EXPECT_TRUE(t.Grid.SetCurrent(0, 2));
    EXPECT_EQ(t.Grid.Row, 2);
    EXPECT_EQ(t.Grid.Col, 0);
    EXPECT_FALSE(t.Grid.SetCurrent(1, 5));
    EXPECT_EQ(t.Grid.Row, 2);
}

TEST(PropGrid, GroupRowsShowPlusOrMinusAtTheirLevel)
{
    TTree t;
    t.G2->Level = 1;
    t.Grid.Row = 0;
    // Row 3 starts at y = 3 x 19 = 57; the edge leaves (1, 58); the box is at x = 1 + 4 + 4.
    QImage img = Canvas(140, 80);
    {
        QPainter p(&img);
        t.Grid.DrawCell(p, 0, 3, t.Grid.CellRect(0, 3));
        t.Grid.DrawCell(p, 0, 0, t.Grid.CellRect(0, 0));
    }
    const int x = 9, y = 58 + 4;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Black(img, x + i, y)) << i;
        EXPECT_TRUE(Black(img, x + i, y + 8)) << i;
        EXPECT_TRUE(Black(img, x, y + i)) << i;
        EXPECT_TRUE(Black(img, x + 8, y + i)) << i;
    }
    EXPECT_EQ(img.pixel(x + 1, y + 1), qRgb(255, 255, 255));
    // Plus: closed.
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(Black(img, x + i, y + 4)) << i;
        EXPECT_TRUE(Black(img, x + 4, y + i - 0)) << i;
    }
    EXPECT_FALSE(Black(img, x + 2, y + 4));
    EXPECT_FALSE(Black(img, x + 6, y + 4));
    EXPECT_FALSE(Black(img, x + 4, y + 2));
    // Minus: open, at level 0 (box at x = 1 + 4).
    EXPECT_TRUE(Black(img, 5 + 4, 1 + 4 + 4));
    EXPECT_FALSE(Black(img, 5 + 4, 1 + 4 + 3));
    EXPECT_FALSE(Black(img, 5 + 4, 1 + 4 + 5));
    // The name starts 14 right of the level's indent, one pixel past the box.
    EXPECT_FALSE(AnyBlack(img, QRect(x + 9, 59, 1, 15)));
    EXPECT_TRUE(AnyBlack(img, QRect(x + 10, 59, 40, 15)));
}

TEST(PropGrid, RowsAreSunkenWhenCurrentAndNamesIndentByParent)
{
    TTree t;
    t.Grid.Row = 1;
    QImage img = Canvas(140, 80);
    {
        QPainter p(&img);
        t.Grid.Paint(p, img.size());
    }
    EXPECT_EQ(img.pixel(0, 19), TPropGrid::BtnShadow.rgb());      // row 1, current
    EXPECT_EQ(img.pixel(0, 0), TPropGrid::BtnHighlight.rgb());    // row 0
    EXPECT_EQ(img.pixel(0, 38), TPropGrid::BtnHighlight.rgb());   // row 2
    // A row in a group starts its name at 18 past the edge, and draws it.
    EXPECT_FALSE(AnyBlack(img, QRect(2, 40, 17, 14)));
    EXPECT_TRUE(AnyBlack(img, QRect(19, 40, 44, 14)));
    // The grid lines between the cells.
    EXPECT_EQ(img.pixel(64, 5), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixel(5, 18), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(PropGrid, ValueCellsOfTheCurrentRowCarryTheirButtons)
{
    TPropGrid g;
    g.SetDefaultColWidth(100);
    auto* val = Add<TPropVal>(g, "Value", nullptr);
    auto* multi = Add<TPropTxtMultiLine>(g, "Lines", nullptr);
    auto* list = Add<TPropComboTxt>(g, "List", nullptr);
    Add<TPropBase>(g, "Device", nullptr, TPropBase::pkDevDlg);
    Add<TPropBase>(g, "Text", nullptr, TPropBase::pkText);
    g.GridInitial();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb shadow = TPropGrid::BtnShadow.rgb(), light = TPropGrid::BtnHighlight.rgb();
    // Column 1 starts at x = 101; past the edge R = (102, t + 1, 200, t + 17).
    auto cell = [&](int row) {
        g.Row = row;
        QImage img = Canvas(210, 100);
        QPainter p(&img);
        g.DrawCell(p, 1, row, g.CellRect(1, row));
        return img;
    };
    QImage img = cell(0);
    EXPECT_EQ(img.pixel(150, 10), white);
    EXPECT_EQ(img.pixel(181, 10), white);       // white up to R.right - 18
    EXPECT_EQ(img.pixel(182, 1), light);        // a raised up button
    EXPECT_EQ(img.pixel(182, 9), light);        // a raised down button
    EXPECT_TRUE(AnyBlack(img, QRect(182, 1, 18, 8)));
    EXPECT_TRUE(AnyBlack(img, QRect(182, 9, 18, 8)));
    // Held with the up arrow named: the up button is flat, the down one raised.
    g.BtnDown = true;
    val->UpPressed = 1;
    img = cell(0);
    EXPECT_EQ(img.pixel(182, 1), shadow);
    EXPECT_EQ(img.pixel(182, 9), light);
    multi->UpPressed = 0;
    img = cell(1);
    EXPECT_EQ(img.pixel(182, 19 + 1), light);
    EXPECT_EQ(img.pixel(182, 19 + 9), shadow);
    g.BtnDown = false;

    img = cell(2);  // drop-down: white up to R.right - 19
    EXPECT_EQ(img.pixel(180, 38 + 8), white);
    EXPECT_EQ(img.pixel(182, 38 + 1), light);
    EXPECT_TRUE(AnyBlack(img, QRect(182, 39, 18, 16)));
    list->ItemIndex = 0;

    img = cell(3);  // "...": a button over the whole cell's right end, with three dots
    EXPECT_EQ(img.pixel(150, 57 + 8), g.FixedColor.rgb());
    EXPECT_EQ(img.pixel(183, 57), light);
    EXPECT_TRUE(AnyBlack(img, QRect(185, 57 + 9, 3, 3)));
    EXPECT_TRUE(AnyBlack(img, QRect(190, 57 + 9, 3, 3)));
    EXPECT_TRUE(AnyBlack(img, QRect(195, 57 + 9, 3, 3)));

    img = cell(4);  // text: white to the edge
    EXPECT_EQ(img.pixel(198, 76 + 8), white);
}

TEST(PropGrid, PictureRowsDrawFromTheListOrTheLibrary)
{
    TPropGrid g;
    const QList<QImage> images = {QImage(), TKivRes::Bitmap(QStringLiteral("STEMP_1"))};
    auto* fromList = Add<TPropComboBmp>(g, "Face", nullptr);
    fromList->Images = &images;
    fromList->BmpIndex = 1;
    auto* fromRes = Add<TPropComboBmp>(g, "Unit", nullptr);
    fromRes->ResStem = QStringLiteral("SLENGTH_");
    fromRes->BmpIndex = 1;  // "SLENGTH_2"
    g.GridInitial();
    g.Row = 0;
    QImage img = Canvas();
    {
        QPainter p(&img);
        g.Paint(p, img.size());
    }
    // Current row, from the list: at the top of R. STEMP_1 is 9 x 10.
    const QImage pic = images[1];
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            ASSERT_EQ(Black(img, 66 + x, 1 + y), (pic.pixel(x, y) & 0xFFFFFF) == 0) << x << "," << y;
    // Other rows take the library picture only when they count pictures.
    EXPECT_FALSE(AnyBlack(img, QRect(66, 20, 40, 16)));
    fromRes->BmpCount = 4;
    {
        QPainter p(&img);
        g.Paint(p, img.size());
    }
    const QImage res = TKivRes::Bitmap(QStringLiteral("SLENGTH_2"));
    const int top = 20 + (18 - res.height()) / 2;
    for (int y = 0; y < res.height(); ++y)
        for (int x = 0; x < res.width(); ++x)
            ASSERT_EQ(Black(img, 66 + x, top + y), (res.pixel(x, y) & 0xFFFFFF) == 0) << x << "," << y;
}

TEST(PropGrid, KeptCellsPaintTheSamePixelsAsCellsDrawnInPlace)
{
    // Every kind of row, in a sequence of looks that come and go again: each paint (the
    // first of a look draws its cells, later ones copy them) equals the cells drawn in place.
    TPropGrid g;
    g.SetDefaultColWidth(90);
    auto* group = Add<TPropParent>(g, "Position", nullptr);
    group->Open = 1;
    auto* val = Add<TPropVal>(g, "X", group);
    Add<TPropTxtMultiLine>(g, "Lines", group);
    Add<TPropComboTxt>(g, "List", nullptr);
    Add<TPropBase>(g, "Device", nullptr, TPropBase::pkDevDlg);
    Add<TPropBase>(g, "Text", nullptr, TPropBase::pkText)->SetText(QStringLiteral("Kiv 220"));
    auto* pic = Add<TPropComboBmp>(g, "Unit", nullptr);
    pic->ResStem = QStringLiteral("SLENGTH_");
    pic->BmpCount = 4;
    g.GridInitial();
    const std::vector<std::function<void()>> looks = {
        [&] { g.Row = 0; },
        [&] { g.Row = 1; },
        [&] { g.BtnDown = true; val->UpPressed = 1; },
        [&] { g.BtnDown = false; val->SetValue(71); g.UpdateDataToGrid(); },
        [&] { g.Row = 6; },
        [&] { g.Row = 0; },
        [&] { group->Open = 0; g.GridInitial(); },
        [&] { group->Open = 1; g.GridInitial(); g.TopRow = 1; },
        [&] { g.ColWidths[0] = 60; g.ColWidths[1] = 120; },
        [&] { g.FixedColor = QColor(0xE0, 0xE8, 0xF0); },
        [&] { g.TopRow = 0; g.FixedColor = TPropGrid::BtnFace; g.SetDefaultColWidth(90); },
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (size_t i = 0; i < looks.size(); ++i) {
            looks[i]();
            for (int round = 0; round < 2; ++round) {
                QImage img(200, 150, format);
                img.fill(qRgb(1, 2, 3));
                {
                    QPainter p(&img);
                    g.Paint(p, img.size());
                }
                ASSERT_EQ(img, GridInPlace(g, img.size(), format)) << "look " << i << ", round " << round;
            }
        }
    }
}

// The columns change with the object's kind: names and values drawn once are put again into
// cells of other widths, on other rows and in other fonts, and must be the pixels of those
// cells drawn in place. Each route is a sequence of column widths, each painted twice.
struct TWidthRoute {
    const char* Name;
    QFont Font;
    std::vector<std::pair<int, int>> Cols;
};

class KeptTexts : public ::testing::TestWithParam<TWidthRoute> {};

TEST_P(KeptTexts, InCellsOfEveryWidthArePaintedAsDrawnInPlace)
{
    const TWidthRoute& route = GetParam();
    TPropGrid g;
    auto* group = Add<TPropParent>(g, "Position", nullptr);
    group->Open = 1;
    Add<TPropVal>(g, "X", group)->SetValue(88);
    Add<TPropVal>(g, "Width", group)->SetValue(24);
    const auto text = [&](const char* name, const QString& value, TPropBase* parent = nullptr) {
        auto* row = Add<TPropBase>(g, "", parent, TPropBase::pkText);
        row->WideName = QString::fromUtf8(name);
        row->SetText(value);
    };
    text("Device address", QStringLiteral("D0"));
    text("Value type", QStringLiteral("Unsigned decimal"), group);                      // under a group
    text("Order of the ranges", QStringLiteral("Largest first, then the smaller ones"));  // cut when narrow
    text("&Mnemonic", QStringLiteral("A && B"));                                          // drawn as a label
    text("數值輸入", QStringLiteral("數值輸入 設定"));
    text("jjj fff", QStringLiteral("ffffff"));  // ink before and past the advance in italics
    text("", QString());
    auto* combo = Add<TPropComboTxt>(g, "Display mode", nullptr);
    combo->SetText(QStringLiteral("Still"));
    g.GridInitial();
    g.Font = route.Font;
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (size_t i = 0; i < route.Cols.size(); ++i) {
            g.ColWidths[0] = route.Cols[i].first;
            g.ColWidths[1] = route.Cols[i].second;
            // The current row moves: a text comes again on the current row's ground and off it.
            g.Row = int(i % 4);
            for (int round = 0; round < 2; ++round) {
                QImage img(320, 240, format);
                img.fill(qRgb(1, 2, 3));
                {
                    QPainter p(&img);
                    g.Paint(p, img.size());
                }
                ASSERT_EQ(img, GridInPlace(g, img.size(), format))
                    << route.Name << ": widths " << i << ", round " << round << ", format " << int(format);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, KeptTexts, ::testing::Values(
    TWidthRoute{"kinds in turn", QFont(QStringLiteral("DejaVu Sans"), 9),
                {{132, 117}, {162, 87}, {100, 140}, {132, 117}, {60, 60}, {162, 87}}},
    TWidthRoute{"narrow to wide", QFont(QStringLiteral("DejaVu Sans"), 9), {{26, 26}, {40, 50}, {90, 120}, {200, 110}}},
    TWidthRoute{"italic", [] { QFont f(QStringLiteral("DejaVu Sans"), 14); f.setItalic(true); return f; }(),
                {{150, 150}, {70, 90}, {150, 150}, {180, 40}}},
    TWidthRoute{"other script", QFont(QStringLiteral("WenQuanYi Micro Hei"), 11), {{140, 120}, {100, 160}, {140, 120}}}),
    [](const auto& info) {
        std::string n = info.param.Name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(PropGrid, APaintOfSomeRowsDrawsThemAloneAndWhiteBelowTheLast)
{
    TTree t;
    QImage img = Canvas(140, 120);
    {
        QPainter p(&img);
        t.Grid.Paint(p, img.size(), QRegion(0, 0, 140, 19) + QRegion(0, 38, 140, 19) + QRegion(0, 100, 140, 20));
    }
    const QImage whole = GridInPlace(t.Grid, img.size(), img.format());
    for (int y = 0; y < img.height(); ++y) {
        const bool asked = y < 19 || (y >= 38 && y < 57) || y >= 100;
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), asked ? whole.pixel(x, y) : qRgb(1, 2, 3)) << x << "," << y;
    }
}

// The widths the inspector sizes its columns by are the ones the cells are fitted by: each
// text measured in the grid's font as it is now, the cut texts and pixels those of a grid
// that measured nothing before, whichever fonts came before.
TEST(PropGrid, TextWidthsAndCutTextsFollowTheFont)
{
    const QString texts[] = {QStringLiteral("X"), QStringLiteral("Value type"),
                             QStringLiteral("A name far too long for its column of the grid"),
                             QStringLiteral("&Mnemonic"), QStringLiteral("數值輸入 設定"),
                             QStringLiteral("iiiiiiiiiiiiiiiiiiii"), QStringLiteral("WWWWWWWWWWWWWW")};
    auto fill = [&](TPropGrid& g, const QFont& font) {
        g.SetDefaultColWidth(90);
        for (const QString& s : texts) {
            auto* row = Add<TPropBase>(g, "", nullptr, TPropBase::pkText);
            row->WideName = s;
            row->SetText(s);
        }
        g.GridInitial();
        g.Font = font;
    };
    const QFont fonts[] = {QFont(QStringLiteral("DejaVu Sans"), 9), QFont(QStringLiteral("DejaVu Sans"), 14),
                           QFont(QStringLiteral("WenQuanYi Micro Hei"), 11), QFont(QStringLiteral("DejaVu Sans"), 9)};
    TPropGrid measured;
    fill(measured, fonts[0]);
    for (const QFont& font : fonts) {
        measured.Font = font;
        TPropGrid fresh;
        fill(fresh, font);
        const QFontMetrics fm(font);
        for (const QString& s : texts)
            EXPECT_EQ(measured.TextWidth(s), fm.horizontalAdvance(s))
                << qPrintable(font.toString()) << " " << qPrintable(s);
        for (int row = 0; row < fresh.RowCount; ++row)
            for (int col = 0; col < TPropGrid::ColCount; ++col)
                EXPECT_EQ(measured.CellText(col, row), fresh.CellText(col, row))
                    << qPrintable(font.toString()) << " " << row;
        QImage a = Canvas(200, 150), b = Canvas(200, 150);
        {
            QPainter p(&a);
            measured.Paint(p, a.size());
            QPainter q(&b);
            fresh.Paint(q, b.size());
        }
        EXPECT_EQ(a, b) << qPrintable(font.toString());
    }
}

// A name or value is drawn on a ground of the grid's colour: on the button face it is drawn
// straight on the cell's face, which is that colour already; on any other the text's extent,
// measured when it is first asked, is filled first, whether the text was drawn before on the
// face or not.
TEST(PropGrid, TextGroundsAsFilledThroughTheMeasuredExtent)
{
    auto fill = [](TPropGrid& g) {
        g.SetDefaultColWidth(90);
        auto* group = Add<TPropParent>(g, "Position", nullptr);
        group->Open = 1;
        Add<TPropBase>(g, "Text", group, TPropBase::pkText)->SetText(QStringLiteral("Kiv 220"));
        Add<TPropBase>(g, "Cut", group, TPropBase::pkText)->SetText(QStringLiteral("A value far too long for its cell"));
        Add<TPropVal>(g, "X", group)->SetValue(-17);
        Add<TPropBase>(g, "Wide", nullptr, TPropBase::pkTextVal)->SetText(QStringLiteral("數值 Ag|"));
        g.GridInitial();
        g.Row = 0;
        g.Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    };
    // The face given as hue, saturation and value: the same pixels, though not the face the
    // grid draws straight on, so its grounds are filled as every ground once was.
    const QColor asHsv = TPropGrid::BtnFace.toHsv();
    ASSERT_NE(asHsv, TPropGrid::BtnFace);
    ASSERT_EQ(asHsv.rgba(), TPropGrid::BtnFace.rgba());
    const QColor blue(0xE0, 0xE8, 0xF0);
    const QSize size(200, 110);
    const QImage::Format format = QImage::Format_RGB32;
    TPropGrid plain;
    fill(plain);
    const QImage onFace = GridInPlace(plain, size, format);
    struct TRoute {
        const char* Name;
        QColor Ground;
        bool FaceFirst;  // its texts drawn on the face before
    };
    for (const TRoute& route : {TRoute{"the face as filled", asHsv, false}, TRoute{"the face as filled, after", asHsv, true},
                                TRoute{"blue", blue, false}, TRoute{"blue, after the face", blue, true}}) {
        TPropGrid g;
        fill(g);
        if (route.FaceFirst)
            GridInPlace(g, size, format);
        g.FixedColor = route.Ground;
        const QImage img = GridInPlace(g, size, format);
        TPropGrid fresh;
        fill(fresh);
        fresh.FixedColor = route.Ground;
        EXPECT_EQ(img, GridInPlace(fresh, size, format)) << route.Name;
        if (route.Ground.rgba() == TPropGrid::BtnFace.rgba()) {
            EXPECT_EQ(img, onFace) << route.Name;
            continue;
        }
        // Each row's name and value (the current row's value has a face of its own) stand on
        // the ground.
        for (int row = 0; row < g.RowCount; ++row)
            for (int col = row == g.Row ? 0 : 1; col >= 0; --col) {
                const QRect cell = g.CellRect(col, row).adjusted(1, 1, -1, -1);
                int grounds = 0;
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x)
                        grounds += img.pixel(x, y) == blue.rgb();
                EXPECT_GT(grounds, 10) << route.Name << ", row " << row << ", column " << col;
            }
    }
}
