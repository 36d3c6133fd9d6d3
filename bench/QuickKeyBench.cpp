// The drive parameter picker on files of 100000 lines: a product change (group list and
// tree, the files read and indexed again) and a parameter choice (detail, parameter and
// merge entries looked up in the tables kept while the product stays chosen). Goal: 3 ms
// a choice.
#include "bench/BenchMain.h"
#include "quickkey/QKFlags.h"
#include "quickkey/TQuickKeyLogic.h"
#include "quickkey/TQuickKeySet.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int Lines = 100000;

// A program folder whose parameter, detail and merge files each hold about Lines lines:
// many filler products first, the chosen one last with a group of 40 parameters.
struct TBigFiles {
    QTemporaryDir Dir;
    TBigFiles()
    {
        QByteArray prods, groups, params, detail, merge;
        for (int i = 0; i < 20; ++i)
            prods += (i == 19 ? QByteArray("QMX-K") : "FILL" + QByteArray::number(i)) + " " + QByteArray::number(i + 1) + "\r\n";
        auto param = [&](const QByteArray& key, const QByteArray& kind, const QByteArray& sub, int range) {
            params += "<prod_addr>" + key + " - Parameter " + key + "\r\n<setting_range>\r\n";
            merge += "<prod_addr>" + key + " - Parameter " + key + "\r\n<param_kind>" + kind +
                     "</param_kind>\r\n<param_sub_kind>" + sub + "</param_sub_kind>\r\n<param_access>RW</param_access>\r\n"
                     "<param_unit></param_unit>\r\n<param_field_num>1</param_field_num>\r\n<setting_range>\r\n";
            detail += "<prod_addr>" + key + " Parameter " + key + "\r\n<param_kind>" + kind +
                      "</param_kind>\r\n<param_sub_kind>" + sub + "</param_sub_kind>\r\n<param_access>RW</param_access>\r\n"
                      "<param_unit></param_unit>\r\n<param_field_num>1</param_field_num>\r\n</prod_addr>\r\n";
            for (int r = 0; r < range; ++r) {
                const QByteArray line = QByteArray::number(r) + ": Option " + QByteArray::number(r) + "\r\n";
                params += line;
                merge += line;
            }
            params += "</setting_range>\r\n</prod_addr>\r\n";
            merge += "</setting_range>\r\n</prod_addr>\r\n";
        };
        auto product = [&](const QByteArray& name, int count) {
            for (QByteArray* f : {&params, &merge, &detail})
                *f += "<prod_name>" + name + "\r\n";
            params += "<group>05 - Big\r\n";
            merge += "<group>05 - Big\r\n";
            groups += "\"" + name + "\" 5 \"Big\" \"ENG\"\r\n";
            for (int k = 0; k < count; ++k) {
                const QByteArray key = "05" + QByteArray::number(k % 100).rightJustified(2, '0');
                param(key, k % 3 ? "Word" : "Bit", k % 3 == 1 ? "constant" : "input", 4);
            }
            params += "</group>\r\n</prod_name>\r\n";
            merge += "</group>\r\n</prod_name>\r\n";
            detail += "</prod_name>\r\n";
        };
        // Each of the three files is filled to just under the line limit before the chosen
        // product: filler products go on while any of them has room.
        QByteArray full[3];
        for (int p = 0;; ++p) {
            const QByteArray before[3] = {params, merge, detail};
            product("FILL" + QByteArray::number(p % 19), 40);
            bool room = false;
            QByteArray* files[3] = {&params, &merge, &detail};
            for (int f = 0; f < 3; ++f) {
                if (files[f]->count('\n') > Lines - 700) {
                    if (full[f].isEmpty())
                        full[f] = before[f];
                } else {
                    room = true;
                }
            }
            if (!room)
                break;
        }
        params = full[0];
        merge = full[1];
        detail = full[2];
        product("QMX-K", 40);
        auto write = [this](const char* name, const QByteArray& b) {
            QFile f(Dir.filePath(QLatin1String(name)));
            f.open(QIODevice::WriteOnly);
            f.write(b);
        };
        write("db1_main_2.txt", prods);
        write("db1_main_3.txt", groups);
        write("main1_ENG_XML.txt", params);
        write("main1_ENG_other_Info_XML.txt", detail);
        write("main1_ENG_merge_XML.txt", merge);
    }
    QString AppDir() const { return Dir.path() + u'/'; }
};

TBigFiles& Files()
{
    static TBigFiles f;
    return f;
}

TQuickKeyLogic Picker()
{
    TQuickKeyEnv env;
    env.AppDir = Files().AppDir();
    env.LangIndex = 2;
    TQuickKeyLogic q(env);
    q.FormShow();
    return q;
}

void BM_ProductChange(benchmark::State& state)
{
    TQuickKeyLogic q = Picker();
    for (auto _ : state) {
        q.Conn_Prod.Select(19);
        q.CBParamGup.Index = -1;
        q.Conn_ProdChange();
        benchmark::DoNotOptimize(q.Tree.size());
    }
    state.counters["nodes"] = double(q.Tree.size());
}
BENCHMARK(BM_ProductChange)->Unit(benchmark::kMillisecond);

void BM_ParameterChoice(benchmark::State& state)
{
    TQuickKeyLogic q = Picker();
    q.Conn_Prod.Select(19);
    q.Conn_ProdChange();
    q.QKWriteClick();
    // A constant word parameter (lists from the merge file) and its option line.
    int node = 0;
    while (node < int(q.Tree.size()) && !q.Tree[size_t(node)].Text.endsWith(QLatin1String("(05-01)")))
        ++node;
    for (auto _ : state) {
        q.TreeView1Change(node + 2);
        benchmark::DoNotOptimize(q.cxComboBox1.Index);
    }
    state.counters["options"] = double(q.cxComboBox1.Count);

}
BENCHMARK(BM_ParameterChoice)->Unit(benchmark::kMillisecond);

void BM_BitParameterRead(benchmark::State& state)
{
    TQuickKeyLogic q = Picker();
    q.Conn_Prod.Select(19);
    q.Conn_ProdChange();
    for (auto _ : state) {
        q.TreeView1Change(1);
        benchmark::DoNotOptimize(q.ComboBox3.Index);
    }
}
BENCHMARK(BM_BitParameterRead)->Unit(benchmark::kMillisecond);

// The same product change through the dialog, its tree widget refilled.
void BM_DialogProductChange(benchmark::State& state)
{
    qputenv("KIVEDIT_HOME", Files().AppDir().toUtf8());
    QKFromToolBtn = 1;
    TQuickKeySet p;
    p.show();
    for (auto _ : state) {
        p.Conn_Prod->setCurrentIndex(19);
        p.CBParamGup->setCurrentIndex(-1);
        p.Conn_ProdChange(p.Conn_Prod);
        QCoreApplication::processEvents();
    }
    QKFromToolBtn = 0;
}
BENCHMARK(BM_DialogProductChange)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) { return BenchMain<QApplication>(argc, argv); }
