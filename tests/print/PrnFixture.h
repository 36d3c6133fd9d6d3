#pragma once
// The print tests' project (panel model 0 of the page tests), pages made of records, and
// printing to PDF read back with poppler's tools.
#include "KivObj/TGeom.h"
#include "appui/ShowMsg.h"
#include "KivObj/TStTxt.h"
#include "print/TPrnViewLogic.h"
#include "shell/TVhmPrintCmds.h"
#include "support/pages/PageFixture.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace PrnPages {

inline QByteArray Jump(const TPgJumpRec& j)
{
    TByteWriter w;
    TSysBlockWriter::WritePgJmp(w, j);
    return w.Data();
}

// A bit condition on X20 (ON or OFF) and a value condition on D10 with a compare value.
inline QByteArray BitJump(bool on, int target)
{
    TPgJumpRec j{};
    j.Addr = 0x10;
    j.NameFlag = 1;
    j.Station = 1;
    j.Kind = 0;
    j.OnOff = on ? 1 : 0;
    j.TargetPg = target;
    return Jump(j);
}

inline QByteArray ValueJump(int value, int target)
{
    TPgJumpRec j{};
    j.Addr = DevInfo->DevTxtToAddr(QStringLiteral("D10"), 1, false, true);
    j.NameFlag = 1;
    j.Station = 1;
    j.Kind = 16;
    j.ValType = 1;
    j.CmpVal = value;
    j.TargetPg = target;
    return Jump(j);
}

// A filled rectangle over panel pixels (l, t) - (r, b).
inline QByteArray Block(int l, int t, int r, int b, int grid = 2)
{
    TGeom g;
    g.DotWidth = g.DotHeight = grid;
    g.ObjGeomSet(3, {}, 0, l * grid, t * grid, (r + 1) * grid, (b + 1) * grid);
    QByteArray rec;
    g.ObjDataChx(rec, 0);
    return rec;
}

// A static text of the given lines at panel pixel (l, t), as a page window stores it.
inline QByteArray Text(const QStringList& lines, int l, int t)
{
    TPrntmp h;
    h.Scale = 1.0f;
    auto o = h.CreateObj(1);
    auto* s = static_cast<TStTxt*>(o.get());
    s->DotWidth = s->DotHeight = 2;
    s->Left = l * 2;
    s->Top = t * 2;
    s->SetStatic_Txt(lines, QFont());
    s->BmpRePaint();
    h.AttachObj(std::move(o));
    return h.PageBlock(h);
}

// n lamps in rows of seven.
inline QByteArray Lamps(int n)
{
    QByteArray block;
    for (int i = 0; i < n; ++i)
        block += PageBlocks::Lamp(quint16((i % 7) * 17), quint16((i / 7) % 3 * 17), 0x10 + i);
    return block;
}

}

class PrnTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        Main().PlcType = 3;
        DevInfo->LoadDevTable(3);
    }

    TPrnViewLogic View(TPrnSettings s, int mode = 0, int perSheet = 1)
    {
        TPrnViewLogic v(PrintEnvOf(Main()), s);
        v.PrnMode = mode;
        v.PagesPerSheet = perSheet;
        return v;
    }
    static TPrnSettings Only(bool disp, bool pgChx, bool objInf)
    {
        TPrnSettings s;
        s.Disp = disp;
        s.PgChx = pgChx;
        s.ObjInf = objInf;
        return s;
    }

    // Every sheet of the view printed on A4 into a PDF; its path.
    QString PrintPdf(TPrnViewLogic& v, const QString& name = QStringLiteral("out.pdf"))
    {
        QPrinter printer;
        printer.setResolution(TPrnViewLogic::Dpi);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString path = Dir.filePath(name);
        printer.setOutputFileName(path);
        v.SetupPrinter(printer);
        v.CountPages();
        v.FromSheet = 1;
        v.ToSheet = v.SheetCount();
        EXPECT_TRUE(v.PrintAll(printer));
        return path;
    }

    static bool HavePoppler()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    }
    static QString Run(const QString& prog, const QStringList& args)
    {
        QProcess p;
        p.start(prog, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The PDF's text, one string per page.
    static QStringList PdfText(const QString& pdf)
    {
        QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                .split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    // Page n (from 1) rendered at the printer's resolution, in grey.
    QImage PdfPicture(const QString& pdf, int page)
    {
        const QString base = Dir.filePath(QStringLiteral("page"));
        Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(TPrnViewLogic::Dpi), QStringLiteral("-f"),
                                          QString::number(page), QStringLiteral("-l"), QString::number(page),
                                          QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, base});
        return QImage(base + QStringLiteral(".pgm"));
    }

    QTemporaryDir Dir;
};
