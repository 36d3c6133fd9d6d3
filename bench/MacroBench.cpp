// The largest macro the panel takes, checked and compiled: 50 lines whose every operand
// is a device of the driver's table (with its port and station) where the instruction
// allows one; the decode of 255 pages of 50 macro lines each into macro text; and the
// macro exchange files of 255 such pages, each page's text stored again and read back; and
// the decode of pages whose text differs from what the files hold.
#include "bench/BenchMain.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TFileMacroTextStore.h"
#include "macros/TMacroTextDecoder.h"
#include "macros/TMacroTextStore.h"
#include "macros/TMarcoTextObj.h"
#include "project/TMacLineCodec.h"
#include "project/TPrjData.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int Pages = 255;
constexpr int PlcType = 3;

QStringList LargestMacro()
{
    QStringList lines;
    for (int i = 0; lines.size() < TMarcoTextObj::MacroLines - 1; ++i) {
        switch (i % 3) {
        case 0:
            lines << QStringLiteral("BMOV (1#2%)D%1 (3#4%)D%2 32").arg(100 + i).arg(4000 + i);
            break;
        case 1:
            lines << QStringLiteral("MOV (1#2%)D%1 (1#2%)D%2 (SIGNED DW)").arg(200 + 2 * i).arg(5000 + 2 * i);
            break;
        default:
            lines << QStringLiteral("SETB (0#1%)M%1").arg(i);
            break;
        }
    }
    lines << QStringLiteral("END");
    return lines;
}

void CheckAndCompile(const QStringList& lines, const TMacroCtx& ctx, TPrjData& prj, int& errors)
{
    QStringList found;
    TMarcoTextObj check;
    check.Lines = &lines;
    check.Ctx = ctx;
    check.ErrList = &found;
    check.Check();
    errors = int(found.size());
    TMarcoTextObj compile;
    compile.Lines = &lines;
    compile.Ctx = ctx;
    TCompileResult result;
    compile.Compile(TMacroTarget::SysMacro(prj), result);
}

// Check and compile with the project's kept device model, as the editor does.
void BM_CheckCompileLargestMacro(benchmark::State& state)
{
    const QStringList lines = LargestMacro();
    TPrjData prj;
    int errors = 0;
    TMacroDevModel::Forget();
    for (auto _ : state)
        CheckAndCompile(lines, {TMacroDevModel::For(PlcType, 0), PlcType}, prj, errors);
    state.counters["lines"] = prj.SysMacroUsedLines;
    state.counters["findings"] = errors;
}
BENCHMARK(BM_CheckCompileLargestMacro)->Unit(benchmark::kMillisecond);

// The same with the device model read from the definition files for each compile.
void BM_CheckCompileLargestMacroFreshModel(benchmark::State& state)
{
    const QStringList lines = LargestMacro();
    TPrjData prj;
    int errors = 0;
    for (auto _ : state) {
        TMacroDevModel::Forget();
        CheckAndCompile(lines, {TMacroDevModel::For(PlcType, 0), PlcType}, prj, errors);
    }
    state.counters["lines"] = prj.SysMacroUsedLines;
    state.counters["findings"] = errors;
}
BENCHMARK(BM_CheckCompileLargestMacroFreshModel)->Unit(benchmark::kMillisecond);

void BM_DecodePages(benchmark::State& state)
{
    const TMacroCtx ctx{TMacroDevModel::For(PlcType, 0), PlcType};
    std::vector<QByteArray> records;
    for (const QString& line : LargestMacro()) {
        TMarcoData m;
        TPrjData::MarcoDataReset(m);
        TMarcoLine::LineToData(line, m, ctx);
        TByteWriter w;
        TMacLineCodec::WriteRecord(w, m);
        records.push_back(w.Data());
    }
    TMemMacroTextStore store;
    for (auto _ : state) {
        TMacroTextDecoder decoder(store, ctx);
        for (int p = 0; p < Pages; ++p) {
            decoder.BeginPage(p);
            for (const QByteArray& rec : records)
                decoder.PageLine(rec);
        }
    }
    state.counters["pages"] = Pages;
    state.counters["lines/page"] = double(records.size());
    state.counters["text lines"] = double(store.PageText(Pages - 1).size());
}
BENCHMARK(BM_DecodePages)->Unit(benchmark::kMillisecond);

// What every page decode asks of the files when the text is already there.
void BM_PageTextFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    TFileMacroTextStore store(dir.path());
    const QStringList text = LargestMacro();
    for (int p = 0; p < Pages; ++p)
        store.SetPageText(p, text);
    qsizetype lines = 0;
    for (auto _ : state)
        for (int p = 0; p < Pages; ++p) {
            store.SetPageText(p, text);
            lines += store.PageText(p).size();
        }
    benchmark::DoNotOptimize(lines);
    state.counters["pages"] = Pages;
}
BENCHMARK(BM_PageTextFiles)->Unit(benchmark::kMillisecond);

// Decoding pages of 50 macro lines whose text differs from the stored one (two texts in
// turn), into the exchange files of a project of 255 such pages: each page's text is
// written to the page file.
void BM_DecodePagesIntoFiles(benchmark::State& state)
{
    const TMacroCtx ctx{TMacroDevModel::For(PlcType, 0), PlcType};
    std::vector<QByteArray> texts[2];
    const QStringList largest = LargestMacro();
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < largest.size(); ++i) {
            // The second text: the lines in turn moved by one.
            const QString& line = largest[(i + t) % largest.size()];
            TMarcoData m;
            TPrjData::MarcoDataReset(m);
            TMarcoLine::LineToData(line, m, ctx);
            TByteWriter w;
            TMacLineCodec::WriteRecord(w, m);
            texts[t].push_back(w.Data());
        }
    QTemporaryDir dir;
    TFileMacroTextStore store(dir.path());
    for (int p = 0; p < Pages; ++p)
        store.SetPageText(p, largest);
    const int decoded = int(state.range(0));
    int turn = 0;
    for (auto _ : state) {
        TMacroTextDecoder decoder(store, ctx);
        turn ^= 1;
        for (int p = 0; p < decoded; ++p) {
            decoder.BeginPage(p);
            for (const QByteArray& rec : texts[turn])
                decoder.PageLine(rec);
        }
    }
    state.counters["pages"] = decoded;
    state.counters["lines/page"] = double(texts[0].size());
}
BENCHMARK(BM_DecodePagesIntoFiles)->Arg(8)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QCoreApplication>(argc, argv);
}
