// The macro lines of a decoded page block become the page's macro text, stored once the
// block is read; a block that ends early at a damaged record keeps the lines before it.
#include "support/pages/PageFixture.h"

#include "macros/TFileMacroTextStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}

TEST_F(PageTest, ADamagedBlockStillStoresTheMacroLinesReadBeforeIt)
{
    const TMacroCtx ctx = Main().MacroCtx();
    QByteArray block;
    QStringList lines;
    for (int i = 0; i < 30; ++i) {
        TMarcoData m;
        TPrjData::MarcoDataReset(m);
        TMarcoLine::LineToData(QStringLiteral("MOV %1 @V%2").arg(i + 1).arg(i % 8), m, ctx);
        TByteWriter w;
        TMacLineCodec::WriteRecord(w, m);
        block += w.Data();
        lines << TMarcoLine::DecodeRecord(w.Data(), ctx);
    }
    // A lamp whose record claims more bytes than the block holds ends the walk.
    block += WithLength(PageBlocks::Lamp(50, 2), 400);
    const int page = AddPage(block);

    TPrntmp host;
    host.PageNo = page;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    EXPECT_FALSE(host.Result().Complete);
    ASSERT_EQ(Main().MacroText->PageText(page).size(), lines.size());
    EXPECT_EQ(Main().MacroText->PageText(page).back(), lines.back().trimmed());
    // What the file holds is what the text store writes for these lines.
    QTemporaryDir dir;
    TFileMacroTextStore alone(dir.path());
    alone.SetPageText(page, lines);
    auto* files = dynamic_cast<TFileMacroTextStore*>(Main().MacroText.get());
    ASSERT_TRUE(files);
    EXPECT_EQ(Bytes(files->Path(TFileMacroTextStore::PageFile)), Bytes(alone.Path(TFileMacroTextStore::PageFile)));
}
