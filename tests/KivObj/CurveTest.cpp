/*
 * Checks two curve objects: the values they start with, how zoom and control size set the bitmap,
 * the button colour they paint, and the height of their listing. Every test builds its own
 * objects, so no state passes from one to the next.
 */
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TListBmp.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Curve, NewCurvesKeepTheirSettings)
{
    TKivCurve t;
    EXPECT_EQ(t.ObjType, 14);
    EXPECT_EQ(t.RdAddrTxt, QStringLiteral("D0"));
    EXPECT_EQ(t.RdAddr, 4096);
    EXPECT_EQ(t.RdStation, 1);
    EXPECT_EQ(t.VMax, 1000);
    EXPECT_EQ(t.VMin, 0);
    EXPECT_EQ(t.MaxPt, 2u);
    EXPECT_EQ(t.TrigFg, 0);
    EXPECT_TRUE(t.BmpFollowSize);
    EXPECT_EQ(t.ObjBmp.Width(), 30);
    EXPECT_EQ(t.Width, 30);

    TKivXyCurve xy;
    EXPECT_EQ(xy.ObjType, 15);
    EXPECT_EQ(xy.HMin, 0);
    EXPECT_EQ(xy.HMax, 1000);
    EXPECT_EQ(xy.XyMemFlag, 0);
    EXPECT_EQ(xy.VMax, 1000);
    EXPECT_EQ(xy.RdNameFlag, 1);

    xy.VMax = 5;
    xy.ResetFg = 3;
    xy.SetObjSize(2);
    xy.BmpRePaint();
    EXPECT_EQ(xy.VMax, 5);
    EXPECT_EQ(xy.ResetFg, 3);
}

TEST(Curve, FollowsItsSizeAndShowsAButtonFace)
{
    TKivXyCurve c;
    // The zoom goes in first because the bitmap is the control size divided by it: 80 x 40 at zoom
    // 2 gives 40 x 20.
    c.SetObjSize(2);
    c.SetWidth(80);
    c.SetHeight(40);
    EXPECT_EQ(c.ObjBmp.Width(), 40);
    EXPECT_EQ(c.ObjBmp.Height(), 20);
    c.BmpRePaint();
    EXPECT_FALSE(c.ObjBmp.Black(39, 19));

    // Selection handles would cover the corner pixels read below.
    c.Selected = false;
    QImage page(80, 40, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter p(&page);
    c.Paint(p);
    p.end();
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
    EXPECT_EQ(page.pixel(0, 0), face);
    EXPECT_EQ(page.pixel(79, 39), face);
}

TEST(Curve, ListingNamesTheDevice)
{
    TKivCurve c;
    TListBmp a, base;
    // Listed into a bitmap of its own, just to learn where the basic block ends.
    const int y = c.PrePrnObjBasicInf(base, 0, 0);
    EXPECT_EQ(c.PrePrnObjInf(a, 0, 0), y + a.TextHeight(QStringLiteral("Reference Device:D0")));
}
