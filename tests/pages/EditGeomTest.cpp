#include "pages/TEditGeom.h"

#include <gtest/gtest.h>

namespace {
using G = TEditGeom;
using TRgn = TEditGeom::TRgn;

TRgn Rgn(int l, int t, int r, int b)
{
    return {QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b)};
}

TRgn Band(QPoint press, QPoint now)
{
    return {press, QPoint(now.x(), press.y()), now, QPoint(press.x(), now.y())};
}
}

TEST(EditGeom, SnapsToThePanelPixelAndShowsItsCoordinate)
{
    // Zoom 2, dot 1 x 1: (5, 7) falls on (4, 6), panel pixel (2, 3).
    EXPECT_EQ(G::Snap(5, 2, 1), 4);
    EXPECT_EQ(G::Snap(7, 2, 1), 6);
    EXPECT_EQ(G::PanelPos(G::Snap(5, 2, 1), 2, 1), 2);
    EXPECT_EQ(G::PanelPos(G::Snap(7, 2, 1), 2, 1), 3);
    // Zoom 2, dot 2 x 2: cells of 4 page pixels.
    EXPECT_EQ(G::Snap(11, 2, 2), 8);
    EXPECT_EQ(G::Snap(3, 2, 2), 0);
    EXPECT_EQ(G::PanelPos(11, 2, 2), 2);
}

TEST(EditGeom, TheBandSelectsTheSameObjectsWhicheverWayItIsDragged)
{
    const std::vector<QRect> objs = {{10, 10, 10, 10}, {40, 40, 10, 10}, {100, 0, 10, 10}, {0, 60, 5, 5}};
    const QPoint a(5, 5), b(45, 45);
    for (const TRgn& band : {Band(a, b), Band(b, a), Band({a.x(), b.y()}, {b.x(), a.y()}),
                             Band({b.x(), a.y()}, {a.x(), b.y()})}) {
        const G::TBox box = G::BandBox(band);
        EXPECT_EQ(box.Lx, 5);
        EXPECT_EQ(box.Ly, 5);
        EXPECT_EQ(box.Hx, 45);
        EXPECT_EQ(box.Hy, 45);
        std::vector<bool> taken;
        for (const QRect& o : objs)
            taken.push_back(G::InBand(box, o));
        EXPECT_EQ(taken, (std::vector<bool>{true, true, false, false}));
    }
}

TEST(EditGeom, AnObjectTouchingTheBandEdgeIsTakenOnlyByACorner)
{
    const G::TBox box{20, 20, 40, 40};
    // Right edge on the band's left edge with a corner inside.
    EXPECT_TRUE(G::InBand(box, QRect(10, 25, 10, 5)));
    // Right edge on it over the band's whole height: no corner inside.
    EXPECT_FALSE(G::InBand(box, QRect(10, 10, 10, 40)));
    // A band inside a large object: overlap.
    EXPECT_TRUE(G::InBand(box, QRect(0, 0, 100, 100)));
}

struct TZoneCase {
    int X, Y;
    Qt::CursorShape Cursor;
    int Mode;
};

class EditGeomZones : public ::testing::TestWithParam<TZoneCase> {};

// An object of 40 x 40 page pixels with panel pixels of 4 x 4.
TEST_P(EditGeomZones, CursorAndResizeMode)
{
    const TZoneCase& c = GetParam();
    EXPECT_EQ(G::ZoneCursor(c.X, c.Y, 40, 40, 4, 4), c.Cursor) << c.X << "," << c.Y;
    EXPECT_EQ(G::ResizeModeOf(c.Cursor, c.X, c.Y, 4, 4), c.Mode) << c.X << "," << c.Y;
}

INSTANTIATE_TEST_SUITE_P(Table, EditGeomZones, ::testing::Values(
    TZoneCase{0, 0, Qt::SizeFDiagCursor, reTop | reLeft},
    TZoneCase{7, 20, Qt::SizeHorCursor, reLeft},
    TZoneCase{3, 39, Qt::SizeBDiagCursor, reBottom | reLeft},
    TZoneCase{39, 0, Qt::SizeBDiagCursor, reTop | reRight},
    TZoneCase{33, 24, Qt::SizeHorCursor, reRight},
    TZoneCase{36, 36, Qt::SizeFDiagCursor, reBottom | reRight},
    TZoneCase{20, 2, Qt::SizeVerCursor, reTop},
    TZoneCase{18, 35, Qt::SizeVerCursor, reBottom},
    TZoneCase{28, 36, Qt::ArrowCursor, 0},             // bottom edge beside the middle zone
    TZoneCase{3, 12, Qt::ArrowCursor, 0},              // left strip between its zones
    TZoneCase{25, 1, Qt::ArrowCursor, 0},              // top edge beside the middle zone
    TZoneCase{20, 20, Qt::ArrowCursor, 0}));

TEST(EditGeom, AnEdgeDraggedAcrossTheOtherCarriesOnAsThatEdge)
{
    // Right edge of 40..80 dragged 60 to the left: the edges are 20..40, and the drag goes
    // on as a left-edge drag.
    G::TResize r = G::ResizeRgn(Rgn(40, 10, 80, 30), reRight, -60, 0, 200, 100);
    EXPECT_EQ(r.Rgn, Rgn(20, 10, 40, 30));
    EXPECT_EQ(r.Mode, reLeft);
    EXPECT_EQ(r.Dx, -60);
    r = G::ResizeRgn(r.Rgn, r.Mode, -8, 0, 200, 100);
    EXPECT_EQ(r.Rgn, Rgn(12, 10, 40, 30));
    // The same with the top edge dragged below the bottom.
    r = G::ResizeRgn(Rgn(0, 10, 20, 30), reTop | reLeft, 4, 30, 200, 100);
    EXPECT_EQ(r.Rgn, Rgn(4, 30, 20, 40));
    EXPECT_EQ(r.Mode, reBottom | reLeft);
}

TEST(EditGeom, EdgesStayInsideTheClientAreaAndReportWhatWasApplied)
{
    G::TResize r = G::ResizeRgn(Rgn(8, 8, 20, 20), reTop | reLeft, -20, -3, 100, 50);
    EXPECT_EQ(r.Rgn, Rgn(0, 5, 20, 20));
    EXPECT_EQ(r.Dx, -8);
    EXPECT_EQ(r.Dy, -3);
    r = G::ResizeRgn(Rgn(8, 8, 90, 40), reBottom | reRight, 30, 30, 100, 50);
    EXPECT_EQ(r.Rgn, Rgn(8, 8, 100, 50));
    EXPECT_EQ(r.Dx, 10);
    EXPECT_EQ(r.Dy, 10);
}

TEST(EditGeom, ASelectionMovesUpToTheEdgesAndNoFurther)
{
    const QRect sel(10, 4, 50, 20);  // 10..60, 4..24
    EXPECT_EQ(G::ClampMove(sel, -30, -2, 100, 50), QPoint(-10, -2));
    EXPECT_EQ(G::ClampMove(sel, 60, 40, 100, 50), QPoint(40, 26));
    EXPECT_EQ(G::ClampMove(sel, 5, -9, 100, 50), QPoint(5, -4));
    EXPECT_EQ(G::RgnBounds({Rgn(10, 4, 20, 10), Rgn(30, 8, 60, 24)}), sel);
}

struct TStepCase {
    int Pos, Size, Step, Limit;
    bool Forward;
    int Expect;
};

class EditGeomSteps : public ::testing::TestWithParam<TStepCase> {};

TEST_P(EditGeomSteps, StaysInside)
{
    const TStepCase& c = GetParam();
    EXPECT_EQ(G::StepPos(c.Pos, c.Size, c.Step, c.Limit, c.Forward), c.Expect);
}

INSTANTIATE_TEST_SUITE_P(Table, EditGeomSteps, ::testing::Values(
    TStepCase{0, 10, 4, 100, false, 0},     // at the top already
    TStepCase{2, 10, 4, 100, false, 0},     // less than a step left: to the edge, not below 0
    TStepCase{12, 10, 4, 100, false, 8},
    TStepCase{90, 10, 4, 100, true, 90},    // at the bottom already
    TStepCase{88, 10, 4, 100, true, 90},    // less than a step left: to the edge
    TStepCase{95, 10, 4, 100, true, 90},    // past the edge: back to it
    TStepCase{40, 10, 4, 100, true, 44}));

TEST(EditGeom, AlignsOnTheOutermostEdge)
{
    const std::vector<QRect> r = {{10, 30, 20, 10}, {25, 5, 10, 30}, {40, 12, 5, 5}};
    EXPECT_EQ(G::Align(r, 4), (std::vector<QPoint>{{10, 5}, {25, 5}, {40, 5}}));
    EXPECT_EQ(G::Align(r, 5), (std::vector<QPoint>{{10, 30}, {25, 10}, {40, 35}}));
    EXPECT_EQ(G::Align(r, 6), (std::vector<QPoint>{{10, 30}, {10, 5}, {10, 12}}));
    EXPECT_EQ(G::Align(r, 7), (std::vector<QPoint>{{25, 30}, {35, 5}, {40, 12}}));
    EXPECT_EQ(G::Align({{3, 4, 5, 6}}, 6), (std::vector<QPoint>{{3, 4}}));
}

TEST(EditGeom, PlacesADraggedObjectWithAtLeastFourPanelPixels)
{
    // 30 x 20 page pixels at zoom 1: that size at the top-left corner of the drag.
    G::TPlace p = G::Place(40, 30, 10, 10, 1, 1, 1, true);
    EXPECT_TRUE(p.Sized);
    EXPECT_EQ(p.Origin, QPoint(10, 10));
    EXPECT_EQ(p.BmpW, 30);
    EXPECT_EQ(p.BmpH, 20);
    p = G::Place(10, 10, 12, 12, 1, 1, 1, true);
    EXPECT_EQ(p.BmpW, 4);
    EXPECT_EQ(p.BmpH, 4);
    // An object of fixed size dragged up and to the right stays at the press point.
    p = G::Place(10, 30, 40, 10, 1, 1, 1, false);
    EXPECT_FALSE(p.Sized);
    EXPECT_EQ(p.Origin, QPoint(10, 30));
    // A click: the default size.
    EXPECT_FALSE(G::Place(8, 8, 8, 8, 2, 2, 2, true).Sized);
}

TEST(EditGeom, ZOrderStepsAmongOverlappingObjects)
{
    // Three overlapping objects and one apart from them in the middle of the list.
    const std::vector<QRect> r = {{0, 0, 20, 20}, {100, 100, 5, 5}, {10, 10, 20, 20}, {15, 5, 20, 20}};
    // Up on the top-most overlapping one changes nothing.
    EXPECT_EQ(G::MoveUpDown(r, 3, 0), (std::vector<int>{0, 1, 2, 3}));
    // Up on the bottom one: directly above the middle one, not to the top.
    EXPECT_EQ(G::MoveUpDown(r, 0, 0), (std::vector<int>{1, 2, 0, 3}));
    // Down on the top one: directly below the middle one.
    EXPECT_EQ(G::MoveUpDown(r, 3, 1), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(G::MoveUpDown(r, 0, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(G::MoveTop(4, 1), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(G::MoveBottom(4, 2), (std::vector<int>{2, 0, 1, 3}));
}
