// A window not shown yet takes its title's width when it shows: every window ends as the fit
// made at once leaves it (size, minimum size, pixels), in each of the four languages.
#include "FitCheck.h"

#include "appui/TLangHost.h"
#include "platform/ui/UiSeams.h"
#include "support/TestEnv.h"
#include "support/inspector/InspectorPage.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScreen>

namespace {

const bool ScreenAsked = [] {
    TestEnv::OffscreenSize() = {1366, 768};
    return true;
}();

const char* const LangNames[] = {"TraditionalChinese", "SimplifiedChinese", "English", "Russian"};

// A window as it shows: where, how large, how small it may be made, its pixels.
struct TShown {
    QString Name;
    QPoint Pos;
    QSize Size;
    QSize Minimum;
    QImage Pixels;
};

TShown Look(QWidget& w)
{
    FitCheck::Settle(&w);
    return {QString::fromLatin1(w.metaObject()->className()) + u' ' + w.windowTitle(), w.pos(), w.size(), w.minimumSize(),
            w.grab().toImage()};
}

// The windows a route showed, one after the other, against those the other route showed.
void ExpectSame(const std::vector<TShown>& atOnce, const std::vector<TShown>& atShow)
{
    ASSERT_EQ(atOnce.size(), atShow.size());
    for (size_t i = 0; i < atOnce.size(); ++i) {
        const TShown& a = atOnce[i];
        const TShown& b = atShow[i];
        ASSERT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Pos, b.Pos) << a.Name.toStdString();
        EXPECT_EQ(a.Size, b.Size) << a.Name.toStdString();
        EXPECT_EQ(a.Minimum, b.Minimum) << a.Name.toStdString();
        EXPECT_TRUE(a.Pixels == b.Pixels) << a.Name.toStdString();
    }
}

class TitleFit : public InspectorPageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ScreenAsked);
        InspectorPageTest::SetUp();
        UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
            return c.Buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                           : (c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No
                                                                                                  : QMessageBox::Ok);
        });
        UiSeams::SetFileHook([](const UiSeams::TFileCall&) { return QString(); });
        UiSeams::SetFontHook([](const QFont&) { return std::optional<QFont>(); });
        UiSeams::SetExecHook([this](QDialog& d) {
            if (WideTitles) {
                QString wide = d.windowTitle();
                while (UiSeams::TitleWidth(wide) < 1100)
                    wide += QStringLiteral(" wide");
                d.setWindowTitle(wide);
            }
            d.show();
            Shown->push_back(Look(d));
            return int(QDialog::Rejected);
        });
        Main().LangIndex = GetParam();
        Main().PanelModel = 7;
        Main().PlcType = 3;
        Main().LoadDevInfo();
        Main().show();
        FitCheck::Settle(&Main());
    }

    void TearDown() override
    {
        UiSeams::SetTitleFitAtShow(true);
        InspectorPageTest::TearDown();
    }

    // What open shows, by each route.
    void Compare(const std::function<void()>& open)
    {
        std::vector<TShown> atOnce;
        std::vector<TShown> atShow;
        UiSeams::SetTitleFitAtShow(false);
        Shown = &atOnce;
        open();
        UiSeams::SetTitleFitAtShow(true);
        Shown = &atShow;
        open();
        ExpectSame(atOnce, atShow);
    }

    std::vector<TShown>* Shown = nullptr;
    // Each modal window given a title wider than its contents before it shows.
    bool WideTitles = false;
};

// The object types with a dialog.
const TKivObjType DialogTypes[] = {1, 22, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 19, 23};

TEST_P(TitleFit, ObjectDialogsShowAsFittedAtOnce)
{
    for (TKivObjType t : DialogTypes) {
        TKivObj* o = Page->AddObj(t, 20, 20);
        ASSERT_TRUE(o);
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << t << (wide ? ", wide title" : ""));
            WideTitles = wide;
            Compare([&] { Page->OpenObjDlg(o); });
        }
    }
}

TEST_P(TitleFit, SettingsWindowsShowAsFittedAtOnce)
{
    AddPage(PageBlocks::FullPage(true));
    Select(13, 20, 20);
    TVhm& v = Main();
    // Commands that leave the project as it was, their windows modal or left open.
    const std::initializer_list<QAction*> commands = {
        v.MmPageSet, v.MmGlobalSet, v.MmSetting, v.MmPgJump, v.MmFunKeyEt, v.MmBuzzerSet, v.MmLedSet, v.MmClock,
        v.MmParaset, v.MmRcp, v.MmMacroSet, v.MmComNum, v.MmHMIProto, v.MmSelPort, v.MmUserLevel, v.MmKivSet,
        v.MmBtnLabel, v.MmAutoSave, v.MmTimeOut, v.MmPrintmmPg, v.MmPgDataSave, v.TbQuickKey, v.MmVersion};
    for (QAction* a : commands) {
        SCOPED_TRACE(a->objectName().toStdString());
        a->setEnabled(true);
        Compare([&] {
            const QWidgetList before = QApplication::topLevelWidgets();
            a->trigger();
            FitCheck::Settle(&v);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && w != &v) {
                    Shown->push_back(Look(*w));
                    w->close();
                }
        });
    }
}

// A row of widgets narrower than its title, given its title before it shows (a longer one
// first, as a dialog's texts may), and given a longer one while shown.
TEST_P(TitleFit, RowNarrowerThanItsTitle)
{
    const QString longTitle = QStringLiteral("A title much wider than what the window holds, and wider still");
    const auto open = [&](const QStringList& titles) {
        QDialog d(&Main());
        auto* row = new QHBoxLayout(&d);
        row->addWidget(new QLabel(QStringLiteral("x")));
        for (const QString& t : titles) {
            d.setWindowTitle(t);
            UiSeams::FitTitle(&d);
        }
        d.show();
        Shown->push_back(Look(d));
        d.setWindowTitle(longTitle + longTitle.left(20));
        Shown->push_back(Look(d));
    };
    Compare([&] { open({longTitle}); });
    Compare([&] { open({longTitle, QStringLiteral("Short")}); });
    // The fit took the title's width.
    std::vector<TShown> shown;
    Shown = &shown;
    open({longTitle});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GT(shown[0].Minimum.width(), 300);
    EXPECT_GT(shown[1].Minimum.width(), shown[0].Minimum.width());
}

INSTANTIATE_TEST_SUITE_P(Lang, TitleFit, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(LangNames[i.param]); });

}
