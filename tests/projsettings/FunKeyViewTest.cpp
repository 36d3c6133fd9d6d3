// The function key dialog as widgets: the type layouts by object name (layouts.cases),
// the grid driving the key loading, Set through the button, both closes and the renders.
#include "FunKeyFixture.h"
#include "objdialogs/ViewFixture.h"
#include "platform/ui/TUpDown.h"
#include "projsettings/TFunKeySet.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTest>
#include <QToolButton>

namespace {
struct FunKeyView : ViewFixture {
    // The dialog shown over the fake's project keys.
    std::unique_ptr<TFunKeySet> Show(TFunKeyFake& f, int scope = 1)
    {
        auto env = f.Env(scope);
        env.ShowText = {};  // the message box seam counts what the view shows
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        auto d = std::make_unique<TFunKeySet>(&Main, std::move(env));
        d->show();
        return d;
    }
};

QStringList Names(const QString& cell) { return cell.trimmed().split(u',', Qt::SkipEmptyParts); }
}

TEST_F(FunKeyView, TypeLayoutsByObjectName)
{
    QFile file(TestEnv::DataDir() + QStringLiteral("/projsettings/layouts.cases"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int cases = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(u'|');
        ASSERT_EQ(c.size(), 9) << line.toStdString();
        TFunKeyFake f(c[2].toInt());
        f.BitDev = c[3].toInt() != 0;
        f.RcpSet = c[4].toInt() != 0;
        auto d = Show(f);
        Choose(d->BtnType_Box, c[1].toInt());
        const std::string where = line.toStdString();
        auto widget = [&](const QString& n) {
            QWidget* w = d->findChild<QWidget*>(n);
            EXPECT_NE(w, nullptr) << n.toStdString() << ": " << where;
            return w;
        };
        for (const QString& n : Names(c[5]))
            if (QWidget* w = widget(n)) {
                EXPECT_TRUE(w->isVisibleTo(d.get())) << "shown " << n.toStdString() << ": " << where;
            }
        for (const QString& n : Names(c[6]))
            if (QWidget* w = widget(n)) {
                EXPECT_FALSE(w->isVisibleTo(d.get())) << "hidden " << n.toStdString() << ": " << where;
            }
        for (const QString& n : Names(c[7]))
            if (QWidget* w = widget(n)) {
                EXPECT_TRUE(w->isEnabled()) << "enabled " << n.toStdString() << ": " << where;
            }
        for (const QString& n : Names(c[8]))
            if (QWidget* w = widget(n)) {
                EXPECT_FALSE(w->isEnabled()) << "disabled " << n.toStdString() << ": " << where;
            }
        ++cases;
    }
    EXPECT_GE(cases, 15);
}

TEST_F(FunKeyView, GridSetAndBothClosesWriteBack)
{
    for (bool closeBox : {false, true}) {
        Boxes.clear();
        TFunKeyFake f(7);
        auto d = Show(f);
        EXPECT_EQ(d->windowTitle(), TLangHost::Msg(108));
        EXPECT_EQ(d->FunKey_Grid->rowCount(), 23);
        d->FunKey_Grid->setCurrentCell(2, 0);
        EXPECT_EQ(d->Logic().Row(), 2);
        Choose(d->BtnType_Box, 7);
        d->Max_Txt->setText("100");
        d->Min_Txt->setText("200");
        d->SetBtn->click();
        ASSERT_EQ(Boxes.size(), 1);
        EXPECT_EQ(Boxes[0], TLangHost::Msg(2));
        d->Min_Txt->setText("10");
        d->SetBtn->click();
        EXPECT_EQ(Boxes.size(), 1);
        EXPECT_EQ(d->FunKey_Grid->item(2, 1)->text(), TLangHost::Msg(339));
        // The spinner steps only with a state count to step.
        Choose(d->BtnType_Box, 6);
        d->Val_Rdo->click();
        d->StaNum_UD->DownBtn->click();
        d->StaNum_UD->DownBtn->click();
        EXPECT_EQ(d->StaNum_Txt->text(), "0");
        d->StaNum_UD->DownBtn->click();
        EXPECT_EQ(d->StaNum_Txt->text(), "256");
        d->FunKey_Grid->setCurrentCell(2, 0);
        const int checks = f.Checks;  // Set ran the page's object check too
        if (closeBox)
            d->reject();
        else
            d->CloseBtn->click();
        EXPECT_EQ(f.Checks, checks + 1);
        d.reset();
        EXPECT_EQ(f.Prj.SysFunKey[2].BtnType, 7);
        EXPECT_EQ(f.Prj.SysFunKey[2].ValA, 100);
        EXPECT_EQ(f.Prj.SysFunKey[2].ValB, 10);
        EXPECT_EQ(f.Prj.SysFunKeyUsed[2], 1);
    }
}

// build/tests/projsettings/funkey-type<t>-<language>.png
TEST_F(FunKeyView, RendersOfEachTypeGroup)
{
    const QString Dir = QCoreApplication::applicationDirPath() + QStringLiteral("/projsettings");
    QDir().mkpath(Dir);
    for (int lang : {2, 0}) {
        Lang = lang;
        for (int t : {0, 6, 7, 8, 9, 11, 13, 14}) {
            TFunKeyFake f(7);
            auto d = Show(f, t == 11 ? 0 : 1);
            Choose(d->BtnType_Box, t);
            if (t == 0) {
                d->DevRd_Chk->click();
                d->Call_Chk->click();
            }
            SaveGrab(*d, Dir + QStringLiteral("/funkey-type%1-%2.png").arg(t).arg(lang == 0 ? "cht" : "en"));
        }
    }
    EXPECT_TRUE(QFile::exists(Dir + "/funkey-type7-en.png"));
}

TEST_F(FunKeyView, ArrowKeysInTheStateCountStepAndKeyUpChecksTheCount)
{
    TFunKeyFake f(7);
    auto d = Show(f);
    Choose(d->BtnType_Box, 6);
    d->Val_Rdo->click();
    d->StaNum_Txt->setText("3");
    QTest::keyClick(d->StaNum_Txt, Qt::Key_Right);  // any key's release runs the check
    EXPECT_TRUE(d->Val_Rdo->isChecked());
    EXPECT_EQ(d->Logic().Keys[0].StateNum, 3);
    d->Logic().StaNumPos = 255;
    QTest::keyClick(d->StaNum_Txt, Qt::Key_Up);  // 256 by the keys is refused at once
    EXPECT_EQ(d->StaNum_Txt->text(), "1");
    EXPECT_EQ(d->Logic().Keys[0].StateNum, 1);
}

// The scroll line count is stored as the edit shows it, typed or stepped; a count the
// spinner does not offer (below 1, above the model's maximum, no number) is refused with
// 229, which names the bounds, and nothing is stored.
TEST_F(FunKeyView, ScreenScrollLinesStoredAsShown)
{
    TFunKeyFake f(7);  // at most 5 lines
    auto d = Show(f);
    d->FunKey_Grid->setCurrentCell(2, 0);
    Choose(d->BtnType_Box, 13);
    for (int i = 0; i < 4; ++i)
        d->udLineCnt->UpBtn->click();
    EXPECT_EQ(d->edtLineCnt->text(), "5");
    ASSERT_FALSE(d->edtLineCnt->isReadOnly());
    const auto type = [&](const char* text) {
        d->edtLineCnt->selectAll();
        QTest::keyClicks(d->edtLineCnt, QString::fromLatin1(text));
        EXPECT_EQ(d->edtLineCnt->text(), QString::fromLatin1(text));
    };
    for (const char* refused : {"0", "9", "6"}) {
        SCOPED_TRACE(refused);
        Boxes.clear();
        type(refused);
        d->SetBtn->click();
        EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(229).arg("1", "5")});
        EXPECT_NE(d->Logic().Keys[2].BtnType, 13) << "nothing stored";
    }
    Boxes.clear();
    type("3");
    d->SetBtn->click();
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(d->Logic().Keys[2].BtnType, 13);
    EXPECT_EQ(d->Logic().Keys[2].ValB, 3);
    d->udLineCnt->UpBtn->click();
    EXPECT_EQ(d->edtLineCnt->text(), "4");
    d->SetBtn->click();
    EXPECT_EQ(d->Logic().Keys[2].ValB, 4);
}

// The dialog opens on the last key in use, its key loaded, or on the first row when no key
// is in use.
TEST_F(FunKeyView, OpensOnTheLastUsedKeyAsShown)
{
    for (const int last : {-1, 0, 5, 22}) {
        SCOPED_TRACE(last);
        TFunKeyFake f(7);
        for (int r : {3, last})
            if (r >= 0 && r <= last) {
                f.Prj.SysFunKey[size_t(r)].BtnType = 12;
                f.Prj.SysFunKey[size_t(r)].UserLevel = 0;
                f.Prj.SysFunKeyUsed[size_t(r)] = 1;
            }
        auto d = Show(f);
        const int want = std::max(last, 0);
        EXPECT_EQ(d->Logic().Row(), want);
        EXPECT_EQ(d->FunKey_Grid->currentRow(), want);
        EXPECT_EQ(d->BtnType_Box->currentIndex(), last >= 0 ? 12 : -1);
    }
}
