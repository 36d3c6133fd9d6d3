// Dialogs of a project of the largest model, each opened from the main window's command
// until it has painted itself: the recipe dialog with its largest table (32 words x 125
// groups), the function key dialog for the project and for a full page. And typing in the
// macro editor: a character into a line with the repaint it brings, and the Enter that
// takes the typed line.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "macros/TDlgMarco.h"
#include "project/TPrjData.h"
#include "projsettings/TFrmRcpLogic.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int PlcType = 3;

// A full page of the largest model open, and the largest recipe.
void Setup()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    TVhm& v = BenchPages::MainWindow(QStringLiteral("DialogBench"));
    BenchPages::UseModel(BenchPages::LargeModel);
    v.PlcType = PlcType;
    DevInfo->LoadDevTable(PlcType);
    BenchPages::OpenPages({BenchPages::MixedPage()});
    v.EditMode = 3;
    v.Prj.RcpReset();
    TRcpRec& rcp = *v.Prj.RcpRec;
    rcp.WordsPerRcp = TFrmRcpLogic::MaxLength;
    rcp.RcpCount = TFrmRcpLogic::MaxGroups;
    for (int g = 0; g < rcp.RcpCount; ++g)
        for (int w = 0; w < rcp.WordsPerRcp; ++w)
            v.Prj.RcpData[size_t(g * rcp.WordsPerRcp + w)] = quint16(g * 100 + w);
}

// Runs command state.iterations() times; each dialog it opens is shown, painted and
// cancelled.
template <class TCommand>
void OpenDialog(benchmark::State& state, TCommand command)
{
    Setup();
    int opened = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        d.show();
        benchmark::DoNotOptimize(d.grab());
        d.hide();
        ++opened;
        return int(QDialog::Rejected);
    });
    for (auto _ : state)
        command();
    UiSeams::SetExecHook(nullptr);
    state.counters["opened"] = double(opened) / double(std::max<qint64>(state.iterations(), 1));
}

void BM_RecipeDialog(benchmark::State& state)
{
    OpenDialog(state, [] { Vhm->MmRcpClick(Vhm); });
    state.counters["cells"] = double(Vhm->Prj.RcpRec->WordsPerRcp) * Vhm->Prj.RcpRec->RcpCount;
}
BENCHMARK(BM_RecipeDialog)->Unit(benchmark::kMillisecond);

void BM_FunKeyDialogProject(benchmark::State& state)
{
    OpenDialog(state, [] { Vhm->MmSysFunKeySetClick(Vhm); });
}
BENCHMARK(BM_FunKeyDialogProject)->Unit(benchmark::kMillisecond);

void BM_FunKeyDialogPage(benchmark::State& state)
{
    OpenDialog(state, [] { Vhm->MmFunKeyEtClick(Vhm); });
    state.counters["objects"] = HmPage ? HmPage->ObjCount() : 0;
}
BENCHMARK(BM_FunKeyDialogPage)->Unit(benchmark::kMillisecond);

// The macro editor of the project's macro, opened on 49 lines, the last row empty.
QStringList Macro()
{
    QStringList lines;
    for (int i = 0; i < 49; ++i)
        lines << QStringLiteral("MOV (1#2%)D%1 (1#2%)D%2 (SIGNED DW)").arg(200 + 2 * i).arg(5000 + 2 * i);
    return lines;
}

const QString Typed = QStringLiteral("BMOV (1#2%)D100 (3#4%)D4000 32");

void Key(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// The in-cell editor of the last row, opened by choosing the row.
QLineEdit* EditLastRow(TDlgMarco& m)
{
    m.sgMarco->setCurrentCell(0, 1);
    m.sgMarco->setCurrentCell(TDlgMarcoLogic::Rows - 1, 1);
    for (QLineEdit* e : m.sgMarco->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

template <class TBody>
void InMacroEditor(benchmark::State& state, TBody body)
{
    Setup();
    bool ran = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& m = static_cast<TDlgMarco&>(d);
        m.show();
        body(m);
        ran = true;
        m.hide();
        return int(QDialog::Rejected);
    });
    Vhm->ExecMacroEditor(true, Vhm, Macro());
    UiSeams::SetExecHook(nullptr);
    if (!ran)
        state.SkipWithError("the macro editor did not open");
}

void BM_MacroEditorTypeKey(benchmark::State& state)
{
    InMacroEditor(state, [&](TDlgMarco& m) {
        QLineEdit* edit = EditLastRow(m);
        if (!edit) {
            state.SkipWithError("no cell editor");
            return;
        }
        qsizetype at = 0;
        for (auto _ : state) {
            if (at == Typed.size()) {
                state.PauseTiming();
                edit->clear();
                at = 0;
                state.ResumeTiming();
            }
            const QChar c = Typed[at++];
            Key(edit, c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode()), QString(c));
            m.sgMarco->viewport()->repaint();
        }
        state.counters["typed"] = double(edit->text().size());
    });
}
BENCHMARK(BM_MacroEditorTypeKey)->Unit(benchmark::kMillisecond);

void BM_MacroEditorEnterLine(benchmark::State& state)
{
    InMacroEditor(state, [&](TDlgMarco& m) {
        for (auto _ : state) {
            state.PauseTiming();
            QLineEdit* edit = EditLastRow(m);
            if (!edit) {
                state.SkipWithError("no cell editor");
                break;
            }
            edit->setText(Typed);
            state.ResumeTiming();
            Key(edit, Qt::Key_Return, QStringLiteral("\r"));
            m.repaint();
        }
        state.counters["line"] = m.Logic.Lines[TDlgMarcoLogic::Rows - 1] == Typed;
    });
}
BENCHMARK(BM_MacroEditorEnterLine)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
