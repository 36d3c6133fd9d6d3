// An Increment or Decrement step and a screen scroll's line count take one rule on every
// route that sets them: a function key of the project or of a page, and a button. The text
// as typed is checked; a refusal names the field and both bounds, and stores nothing.
#include "FunKeyFixture.h"
#include "KivObj/TKivBtn.h"
#include "appui/TLangFile.h"
#include "appui/TMessageTable.h"
#include "devices/KindValRules.h"
#include "objdialogs/TBtnSet.h"
#include "objdialogs/ViewFixture.h"
#include "platform/ui/TUpDown.h"
#include "projsettings/TFunKeySet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <memory>

namespace {
// One way to set a kind's value: open, choose the kind and value type, type, confirm, read
// back what was stored.
class TRoute {
public:
    virtual ~TRoute() = default;
    virtual QWidget* Open(int kind, int valType) = 0;
    virtual QLineEdit* Edit(int kind) = 0;
    virtual void Confirm() = 0;
    virtual std::optional<qint32> Stored(int kind) = 0;
    virtual TUpDown* Lines() = 0;
};

QLineEdit* StepOrLines(QWidget* w, int kind)
{
    return w->findChild<QLineEdit*>(kind == 13 ? "edtLineCnt" : "AddVal_Txt");
}

class TFunKeyRoute final : public TRoute {
public:
    explicit TFunKeyRoute(int scope) : FScope(scope) {}
    QWidget* Open(int kind, int valType) override
    {
        auto env = FFake.Env(FScope);
        env.ShowText = {};  // the view's message box seam counts what it shows
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        FDlg = std::make_unique<TFunKeySet>(nullptr, std::move(env));
        FDlg->show();
        FDlg->FunKey_Grid->setCurrentCell(Row, 0);
        Choose(FDlg->BtnType_Box, kind);
        if (valType >= 0)
            Choose(FDlg->ValType_Box, valType);
        return FDlg.get();
    }
    QLineEdit* Edit(int kind) override { return StepOrLines(FDlg.get(), kind); }
    void Confirm() override { FDlg->SetBtn->click(); }
    std::optional<qint32> Stored(int kind) override
    {
        const TFunKeyRec& k = FDlg->Logic().Keys[Row];
        if (k.BtnType != kind)
            return std::nullopt;
        return kind == 13 ? k.ValB : k.ValA;
    }
    TUpDown* Lines() override { return FDlg->udLineCnt; }

private:
    static constexpr int Row = 2;
    int FScope;
    TFunKeyFake FFake{7};  // at most 5 lines
    std::unique_ptr<TFunKeySet> FDlg;
};

class TButtonRoute final : public TRoute {
public:
    explicit TButtonRoute(TDlgContext& ctx) : FCtx(ctx)
    {
        FObj.SetWidth(40);
        FObj.SetHeight(20);
    }
    QWidget* Open(int kind, int valType) override
    {
        FDlg = std::make_unique<TBtnSet>(nullptr, FCtx, FObj);
        FDlg->show();
        Choose(Find<QComboBox>(FDlg.get(), "BtnType_Box"), kind);
        if (valType >= 0)
            Choose(Find<QComboBox>(FDlg.get(), "ValType_Box"), valType);
        return FDlg.get();
    }
    QLineEdit* Edit(int kind) override { return StepOrLines(FDlg.get(), kind); }
    void Confirm() override { Find<QPushButton>(FDlg.get(), "OkBtn")->click(); }
    std::optional<qint32> Stored(int kind) override
    {
        if (FDlg->result() != QDialog::Accepted || FObj.BtnKind != kind)
            return std::nullopt;
        return kind == 13 ? FObj.Value2 : FObj.Value1;
    }
    TUpDown* Lines() override { return FDlg->udLineCnt; }

private:
    TDlgContext& FCtx;
    TKivBtn FObj;
    std::unique_ptr<TBtnSet> FDlg;
};

struct KindValEveryRoute : ViewFixture {
    void SetUp() override
    {
        ViewFixture::SetUp();
        UseLanguage(2);
    }
    // The dialogs' language file and the message table of one language.
    void UseLanguage(int lang)
    {
        Lang = lang;
        Msgs.clear();
        ASSERT_TRUE(TMessageTable::Load(TMessageTable::DefaultPath(), lang, Msgs));
    }
    // Every route, fresh: nothing stored from an earlier case.
    std::vector<std::pair<const char*, std::unique_ptr<TRoute>>> Routes()
    {
        std::vector<std::pair<const char*, std::unique_ptr<TRoute>>> r;
        r.emplace_back("system function key", std::make_unique<TFunKeyRoute>(1));
        r.emplace_back("page function key", std::make_unique<TFunKeyRoute>(0));
        r.emplace_back("button", std::make_unique<TButtonRoute>(Ctx));
        return r;
    }
    static void Type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        ASSERT_EQ(e->text(), text);
    }
};

constexpr qint32 Refused = std::numeric_limits<qint32>::min();

struct TValCase {
    int Kind;      // 9 increment, 10 decrement, 13 screen scroll
    int ValType;   // -1: the kind has none
    const char* Typed;
    qint32 Stored;  // Refused: refused
    const char* Low;
    const char* High;
};
}

TEST_F(KindValEveryRoute, StepAndLineCountAreCheckedAsTypedOnEveryRoute)
{
    const TValCase cases[] = {
        {9, 0, "0", Refused, "1", "65535"},       // a step that leaves the value as it is
        {9, 0, "", Refused, "1", "65535"},
        {9, 0, "x", Refused, "1", "65535"},
        {9, 0, "70000", Refused, "1", "65535"},   // more than the 16-bit step holds
        {9, 0, "65535", 65535, "", ""},
        {10, 1, "-32769", Refused, "-32768", "32767"},
        {10, 1, "0", Refused, "-32768", "32767"},
        {10, 1, "-1", -1, "", ""},            // a signed step below 0 counts the other way
        {10, 1, "7", 7, "", ""},
        {9, 2, "0", Refused, "1", "FFFF"},
        {9, 2, "FFFF", 65535, "", ""},
        {10, 3, "0", Refused, "1", "9999"},
        {13, -1, "0", Refused, "1", "5"},
        {13, -1, "9", Refused, "1", "5"},
        {13, -1, "6", Refused, "1", "5"},         // within what the form allows, beyond the panel
        {13, -1, "", Refused, "1", "5"},
        {13, -1, "2x", Refused, "1", "5"},
        {13, -1, "3", 3, "", ""},
        {13, -1, "5", 5, "", ""},
    };
    for (auto& [name, route] : Routes()) {
        for (const TValCase& c : cases) {
            SCOPED_TRACE(std::string(name) + ": kind " + std::to_string(c.Kind) + " typed \"" + c.Typed + "\"");
            Boxes.clear();
            route->Open(c.Kind, c.ValType);
            Type(route->Edit(c.Kind), QString::fromLatin1(c.Typed));
            route->Confirm();
            if (c.Stored == Refused) {
                // A step of 0 is told apart: its bounds, for a signed step, hold 0.
                const bool zero = c.Kind != 13 && QString::fromLatin1(c.Typed).toInt() == 0
                                  && QString::fromLatin1(c.Typed).trimmed() == QLatin1String("0");
                const int msg = c.Kind == 13 ? 229 : zero ? KindValRules::ZeroStep : 11;
                EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(msg).arg(QLatin1String(c.Low), QLatin1String(c.High))});
                EXPECT_EQ(route->Stored(c.Kind), std::nullopt);
            } else {
                EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
                EXPECT_EQ(route->Stored(c.Kind), c.Stored);
            }
        }
    }
}

// The up-down steps from the count as typed and stays within the panel's lines.
TEST_F(KindValEveryRoute, LineCountStepsFromTheTypedCount)
{
    for (auto& [name, route] : Routes()) {
        SCOPED_TRACE(name);
        route->Open(13, -1);
        QLineEdit* e = route->Edit(13);
        Type(e, "4");
        route->Lines()->UpBtn->click();
        EXPECT_EQ(e->text(), "5");
        route->Lines()->UpBtn->click();
        EXPECT_EQ(e->text(), "5");
        route->Lines()->DownBtn->click();
        EXPECT_EQ(e->text(), "4");
        route->Confirm();
        EXPECT_EQ(route->Stored(13), 4);
    }
}

// In every language the refusal names the field by its label's own word.
TEST_F(KindValEveryRoute, RefusalNamesTheFieldInEveryLanguage)
{
    for (int lang : {0, 1, 2, 3}) {
        UseLanguage(lang);
        for (auto& [name, route] : Routes()) {
            for (int kind : {9, 13}) {
                SCOPED_TRACE(std::string(name) + " language " + std::to_string(lang) + " kind " + std::to_string(kind));
                Boxes.clear();
                QWidget* w = route->Open(kind, kind == 13 ? -1 : 0);
                Type(route->Edit(kind), kind == 13 ? "0" : "70000");
                route->Confirm();
                auto* label = w->findChild<QLabel*>(kind == 13 ? "LineCnt_Lab" : "AddVal_Lab");
                ASSERT_NE(label, nullptr);
                const QString field = TLangFile::PlainCaption(label->text()).remove(u':').remove(u'：').trimmed();
                ASSERT_FALSE(field.isEmpty());
                ASSERT_EQ(Boxes.size(), 1);
                EXPECT_TRUE(Boxes[0].contains(field)) << Boxes[0].toStdString() << " / " << field.toStdString();
                EXPECT_TRUE(Boxes[0].contains(kind == 13 ? "5" : "65535")) << Boxes[0].toStdString();
                if (kind == 9) {
                    // A step of 0 is named as no step, in the field's own word too.
                    Boxes.clear();
                    route->Open(kind, 0);
                    Type(route->Edit(kind), "0");
                    route->Confirm();
                    ASSERT_EQ(Boxes.size(), 1);
                    EXPECT_EQ(Boxes[0], TLangHost::Msg(KindValRules::ZeroStep));
                    EXPECT_TRUE(Boxes[0].contains(field)) << Boxes[0].toStdString() << " / " << field.toStdString();
                }
            }
        }
    }
}
