// The language's index of form texts against the texts looked up key by key: over the real
// windows in every installed language, both leave every component the same.
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivOPVal.h"
#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TBtnSet.h"
#include "objdialogs/TFrmGridTable.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "objdialogs/TValStaSet.h"
#include "pages/THmPage.h"
#include "pickers/TDevRefDlg.h"
#include "pickers/TDevRefLogic.h"
#include "pickers/TFrmRange.h"
#include "pickers/TFrmRangeLogic.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {
// What a language leaves in a window: one line per text of each object, and its size.
QStringList Texts(QWidget* window)
{
    // findChildren does not return the window itself, so its own title, font and size go in a
    // first line. Title and font are filled in by one arg call, so a "%6" inside a title is not
    // taken for a place to fill.
    QStringList out{QStringLiteral("size %1x%2 min %3x%4 title %5 font %6")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(window->minimumSizeHint().width())
                        .arg(window->minimumSizeHint().height())
                        .arg(window->windowTitle(), window->font().toString())};
    // Goes down through all levels and takes unnamed objects too. Two results match line for line
    // only if both windows hold the same objects in the same order.
    for (QObject* o : window->findChildren<QObject*>()) {
        QString line = QLatin1String(o->metaObject()->className()) + u' ' + o->objectName() + u':';
        // The bar before each text keeps empty ones visible: an empty tool tip followed by the
        // title "A" gives "||A".
        auto add = [&](const QString& text) { line += u'|' + text; };
        if (auto* w = qobject_cast<QWidget*>(o)) {
            add(w->toolTip());
            add(w->windowTitle());
        }
        if (auto* l = qobject_cast<QLabel*>(o))
            add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            add(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(o))
            add(g->title());
        if (auto* m = qobject_cast<QMenu*>(o))
            add(m->title());
        // An action is not a widget, so its tool tip was not added above.
        if (auto* a = qobject_cast<QAction*>(o)) {
            add(a->text());
            add(a->toolTip());
        }
        if (auto* c = qobject_cast<QComboBox*>(o))
            for (int j = 0; j < c->count(); ++j)
                add(c->itemText(j));
        if (auto* t = qobject_cast<QTabWidget*>(o))
            for (int j = 0; j < t->count(); ++j)
                add(t->tabText(j));
        // A view without a model has no headers to ask for and adds nothing.
        if (auto* v = qobject_cast<QTableView*>(o); v && v->model())
            for (int j = 0; j < v->model()->columnCount(); ++j)
                add(v->model()->headerData(j, Qt::Horizontal).toString());
        out << line;
    }
    return out;
}

// One line a text, for a failure to show the lines that differ.
std::string Lines(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}

// The languages the program folder holds.
constexpr int Languages = 4;

class LangRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answers any message box at once, so that no test waits for a user. It is set before the
        // main window is made, so it already holds during construction.
        UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::Ok; });
        Main = std::make_unique<TVhm>();
    }
    void TearDown() override
    {
        // ByKeys is static and outlives the test. It is put back here as well because a failed
        // ASSERT leaves the test body early.
        TLangFile::ByKeys = false;
        // Has to come before LoadMessageTable, which goes back to English only when there is no
        // main window.
        Main.reset();
        // Without a main window the toolkit's own texts go back to English.
        LoadMessageTable();
        UiSeams::ResetHooks();
    }

    // A window made in language lang by one route, as it shows, and after the language was
    // switched to the next and back.
    struct TMade {
        // Made is taken after the window is first shown, Back after the switch to another language
        // and back.
        QStringList Made, Back;
    };
    // Builds one window, records its texts twice and deletes it. Callers run it once per route
    // with the same arguments and compare the two results.
    TMade Make(bool byKeys, int lang, const std::function<QWidget*()>& make)
    {
        // Route and language are set before make() runs, as a window can take its texts while it
        // is being built.
        TLangFile::ByKeys = byKeys;
        Main->LangIndex = lang;
        // Owns the window even where it has a Qt parent, as the page window does: deleting a child
        // takes it off its parent.
        std::unique_ptr<QWidget> w(make());
        // Shown, so that its size is the one it settles at.
        w->show();
        QCoreApplication::processEvents();
        TMade made{Texts(w.get()), {}};
        // The remainder wraps the last language round to the first: 3 goes to 0, then back to 3.
        // Going through another language makes the second pass replace texts that differ.
        ApplyLanguageFile(w.get(), (lang + 1) % Languages);
        ApplyLanguageFile(w.get(), lang);
        // Lets the layout settle again, as the size is part of what is compared.
        QCoreApplication::processEvents();
        made.Back = Texts(w.get());
        TLangFile::ByKeys = false;
        return made;
    }

    std::unique_ptr<TVhm> Main;
    TFakeDlgContext Ctx{3, 7};
};

TEST_F(LangRoutes, IndexGivesTheTextsOfTheKeysInEveryWindowAndLanguage)
{
    // The windows below are given these objects by reference, so they are declared first and live
    // until the test ends. Each window is gone by the time Make returns.
    TKivBtn btn;
    btn.SetWidth(40);
    btn.SetHeight(20);
    btn.WrAddr = -1;
    TKivOPVal disp;
    disp.RdAddr = 0x4064;
    QList<QByteArray> vals{"100", "75", "50"};
    TFrmGridTableLogic grid(Ctx);
    grid.StateCount = 3;
    // Only the address is handed over, so vals has to outlive grid's use of it. Its three values
    // match the StateCount of 3.
    grid.ValList = &vals;
    grid.ObjType = 4;
    grid.ColCount = 2;
    TDevRefLogic ref(PickerEnv(Ctx));
    ref.DevText = "D100";
    TFrmRangeLogic range;
    range.GridRows = 4;
    range.UpVal = 100;
    // Functions rather than windows, because each kind is built afresh for every language and both
    // routes: eight times in all.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
        {"button dialog", [&] { return new TBtnSet(nullptr, Ctx, btn); }},
        {"state value dialog", [&] { return new TValStaSet(nullptr, Ctx, disp); }},
        {"state table", [&] { return new TFrmGridTable(nullptr, Ctx, grid); }},
        {"device picker", [&] { return new TDevRefDlg(nullptr, ref); }},
        {"range picker", [&] { return new TFrmRange(nullptr, range); }},
        {"page window", [&] { return new THmPage(Main->MdiArea); }},
    };
    for (int lang = 0; lang < Languages; ++lang) {
        // With a file missing, both routes would leave the texts alone and the comparison would
        // pass without testing anything.
        ASSERT_TRUE(TLangFile::ForIndex(lang).Exists()) << lang;
        for (const auto& [name, make] : windows) {
            SCOPED_TRACE(QStringLiteral("%1 in language %2").arg(QLatin1String(name)).arg(lang).toStdString());
            // The key by key lookup is the reference, the index is what is being tested.
            const TMade byKeys = Make(true, lang, make);
            const TMade indexed = Make(false, lang, make);
            EXPECT_EQ(Lines(indexed.Made), Lines(byKeys.Made));
            EXPECT_EQ(Lines(indexed.Back), Lines(byKeys.Back));
        }
        // The main window's menus, tool bars and tool buttons, switched there and back.
        SCOPED_TRACE(QStringLiteral("main window in language %1").arg(lang).toStdString());
        // Indexed by the route: false is 0, the index, and true is 1, the lookup by keys.
        QStringList seen[2];
        for (const bool byKeys : {true, false}) {
            TLangFile::ByKeys = byKeys;
            // Both routes work on the same main window here. Passing through the next language
            // first makes the second route write the texts itself, instead of being credited with
            // what the first one left.
            for (const int l : {(lang + 1) % Languages, lang}) {
                Main->LangIndex = l;
                ApplyLanguageFile(Main.get(), l);
            }
            seen[byKeys] = Texts(Main.get());
        }
        TLangFile::ByKeys = false;
        EXPECT_EQ(Lines(seen[false]), Lines(seen[true]));
    }
}

// Files of one form, as a person might write them: either route gives the same texts.
struct TFileCase {
    // Shown in the trace when a case fails.
    const char* Name;
    const char* Text;
};
// No expected texts are given, as a case only asks that both routes agree. The values "no" mark
// keys that are not meant to match. In the case with "\xa4" the literal is split because the "b"
// after it would otherwise be read as one more hex digit.
const TFileCase FileCases[] = {
    {"every kind of text",
     "[TstForm]\nTstForm.Caption=Form\nTstForm.Lab.Caption=Label\nTstForm.Chk.Caption=Check\n"
     "TstForm.Chk.Hint=Tip\nTstForm.Box.Items[0]=zero\nTstForm.Box.Items[2]=two\nTstForm.Btn.Caption=&Push\n"
     "TstForm.Rg.Caption=Choice\nTstForm.Rg.Items[1]=second\nTstForm.Solo.Caption=alone\n"
     "TstForm.Pc.Pages[1].Caption=Page B\nTstForm.GridColumns.Items[1].Title.Caption=Col B\n"
     "TstForm.Tb.Hint=Tool\n"},
    {"names in other cases", "[tstFORM]\nTSTFORM.CAPTION=Form\ntstform.lab.caption=Label\nTstForm.box.ITEMS[1]=one\n"
                             "tstform.gridcolumns.items[0].title.caption=Col A\ntstform.PC.pages[0].CAPTION=Page A\n"},
    {"first of duplicate keys", "[TstForm]\nTstForm.Lab.Caption=first\ntstform.lab.caption=second\n"},
    {"numbers not written as the keys write them",
     "[TstForm]\nTstForm.Box.Items[01]=no\nTstForm.Box.Items[+2]=no\nTstForm.Box.Items[ 1]=no\n"
     "TstForm.Box.Items[]=no\nTstForm.Pc.Pages[0]=no\nTstForm.Rg.Items[0].Caption=no\n"},
    {"keys of another form or of no component",
     "[TstForm]\nOther.Lab.Caption=no\nTstForm.Lab=no\nTstFormLab.Caption=no\nTstForm..Caption=no\n"
     "TstForm.Lab.Caption.Hint=no\n"},
    {"no section of the form", "[Other]\nTstForm.Lab.Caption=no\n"},
    {"a key not in ASCII", "[TstForm]\nTstForm.Lab.Caption=Label\nTstForm.L\xc3\xa4" "b.Caption=other\n"},
    // "ſ" is "s" by case folding.
    {"a section name not in ASCII", "[T\xc5\xbftForm]\nTstForm.Lab.Caption=folded\n"},
    {"a key name not in ASCII", "[TstForm]\nT\xc5\xbftForm.Lab.Caption=folded\n"},
};

// A dialog with one component of each kind the language files caption.
struct TTestForm : QDialog {
    TTestForm()
    {
        setObjectName("TstForm_1");
        // Returns a plain QWidget pointer, which is why the grid is cast back below before it is
        // given a model.
        auto add = [this](QWidget* w, const char* name) {
            w->setObjectName(name);
            return w;
        };
        add(new QLabel("designed", this), "Lab");
        add(new QCheckBox(this), "Chk");
        auto* box = new QComboBox(this);
        box->addItems({"a", "b", "c"});
        add(box, "Box");
        add(new QPushButton(this), "Btn");
        auto* rg = add(new QGroupBox(this), "Rg");
        // Needed for the cases with Rg.Items keys, whose texts go to R0 and R1.
        rg->setProperty("RadioGroup", true);
        add(new QRadioButton(rg), "R0");
        add(new QRadioButton(rg), "R1");
        add(new QRadioButton(this), "Solo");
        auto* pc = new QTabWidget(this);
        pc->addTab(new QWidget, "p0");
        pc->addTab(new QWidget, "p1");
        add(pc, "Pc");
        auto* grid = add(new QTableView(this), "Grid");
        // The grid is the model's parent and deletes it.
        static_cast<QTableView*>(grid)->setModel(new QStandardItemModel(0, 2, grid));
        add(new QToolButton(this), "Tb");
    }
};

TEST(LangRoutesFiles, IndexGivesTheTextsOfTheKeys)
{
    QTemporaryDir dir;
    // One path serves every case, so each rewrite also has to be noticed and not answered from the
    // previous case's parse.
    const QString path = dir.filePath("DATA9Tst.Lan");
    for (const TFileCase& c : FileCases) {
        SCOPED_TRACE(c.Name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Text);
        // Closed here so that the text is on disk before either route reads it.
        f.close();
        QStringList seen[2];
        for (const bool byKeys : {true, false}) {
            TLangFile::ByKeys = byKeys;
            // A new form for each route, so that nothing the first one wrote can be mistaken for
            // the second one's work.
            TTestForm form;
            // There is no main window in these cases, hence the null pointer.
            TLangFile(path).ApplyTo(&form, nullptr);
            seen[byKeys] = Texts(&form);
        }
        TLangFile::ByKeys = false;
        EXPECT_EQ(Lines(seen[false]), Lines(seen[true]));
    }
}
}
