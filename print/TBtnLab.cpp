/*
 * Runs a dialog that collects five short texts and a font, and passes them to a second form that
 * prints them as one strip. The constructor builds the fields from left to right and connects the
 * signals. The font button copies fonts to the print form; the print button copies the texts, then
 * has a printer chosen and runs the job. The forms are matched by position in their Fields()
 * arrays, so both arrays must keep the same order. The print form is reached through the global
 * BtnLabPrint, which both handlers test for null.
 */
#include "print/TBtnLab.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "platform/ui/UiSeams.h"
#include "print/TBtnLabPrint.h"
#include "print/TPrinterChoice.h"
#include "print/TPrintJob.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QValidator>

TBtnLab* BtnLab = nullptr;

namespace {
// Refuses typing past the field's limit but keeps a longer text already there, as a lower
// limit must not cut what was typed under the old one.
class TLabLengthLimit final : public QValidator {
public:
    // The field becomes the validator's parent and so deletes it; nothing else has to free it.
    TLabLengthLimit(QLineEdit* field, int max) : QValidator(field), Max(max)
    {
        // validate is const and sees only the candidate, so the text that was let through is
        // recorded here. The signal also follows setText, so a text set by code counts as already
        // there.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { FAccepted = text; });
    }
    // The field already holds the candidate while it is checked: compare with the last text.
    State validate(QString& input, int&) const override
    {
        // With Max 4 and "ABCDEF" in the field, deleting one character gives 5, over 4 but below
        // 6, and passes; typing a seventh gives 7, above both, and is refused.
        return input.size() > Max && input.size() > FAccepted.size() ? Invalid : Acceptable;
    }
    int Max;

private:
    QString FAccepted;
};

// Null for a null field, for a field without a validator and for one with another kind of
// validator. The const is cast away because SetMaxLength changes Max through the result.
TLabLengthLimit* LabLimitOf(const QLineEdit* field)
{
    return field ? dynamic_cast<TLabLengthLimit*>(const_cast<QValidator*>(field->validator())) : nullptr;
}
}

TBtnLab::TBtnLab(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("BtnLab"));
    setWindowFlag(Qt::Tool);
    setFixedSize(385, 228);
    FontDialog1 = TBtnLabPrint::FormFont();
    setFont(FontDialog1);

    struct TSpot {
        QLabel** Label;
        const char* LabelName;
        const char* Caption;
        int LabelLeft;
        QLineEdit** Field;
        const char* FieldName;
        int FieldLeft;
    };
    // Listed in screen order, which is not the order of the name numbers: F3 belongs to
    // cxTextEdit4 and F4 to cxTextEdit3. Fields() has the same order.
    const TSpot spots[] = {
        {&Label1, "Label1", "F1", 48, &cxTextEdit1, "cxTextEdit1", 35},
        {&Label5, "Label5", "F2", 120, &cxTextEdit2, "cxTextEdit2", 102},
        {&Label4, "Label4", "F3", 184, &cxTextEdit4, "cxTextEdit4", 170},
        {&Label3, "Label3", "F4", 248, &cxTextEdit3, "cxTextEdit3", 236},
        {&Label2, "Label2", "F5", 312, &cxTextEdit5, "cxTextEdit5", 302},
    };
    // A copy, because setPixelSize discards the point size, and F1Limit needs the one in
    // FontDialog1.
    QFont labelFont = FontDialog1;
    labelFont.setPixelSize(19);
    for (const TSpot& s : spots) {
        auto* l = new QLabel(QLatin1String(s.Caption), this);
        l->setObjectName(QLatin1String(s.LabelName));
        l->setFont(labelFont);
        l->setGeometry(s.LabelLeft, 40, 30, 22);
        *s.Label = l;
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(s.FieldName));
        e->setGeometry(s.FieldLeft, 64, 50, 33);
        e->setAlignment(Qt::AlignCenter);
        e->setFont(FontDialog1);   // the labels' font, whatever the form's font becomes
        e->setValidator(new TLabLengthLimit(e, 6));
        *s.Field = e;
    }
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cxTextEdit4);
    setTabOrder(cxTextEdit4, cxTextEdit3);
    setTabOrder(cxTextEdit3, cxTextEdit5);

    auto button = [this](QPushButton*& b, const char* name, int left) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 144, 113, 25);
    };
    button(BtnFont, "BtnFont", 8);
    button(BtnPrinter, "BtnPrinter", 136);
    button(BtnClose, "BtnClose", 264);

    // The limit is worked out after the field has accepted a change, so it governs the next edit,
    // not the one that raised the signal.
    connect(cxTextEdit1, &QLineEdit::textChanged, this, [this] { cxTextEdit1PropertiesChange(cxTextEdit1); });
    connect(BtnFont, &QPushButton::clicked, this, [this] { BtnFontClick(BtnFont); });
    connect(BtnPrinter, &QPushButton::clicked, this, [this] { BtnPrinterClick(BtnPrinter); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(BtnClose); });
}

void TBtnLab::showEvent(QShowEvent* event)
{
    // The captions are loaded at the first show only; hiding and showing the dialog again keeps
    // them.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TBtnLab::FormShow(QObject*) { ApplyLanguageFile(this, TLangHost::LangIndex()); }

// Larger type leaves room for fewer characters: 10 points give 6, 12 to 16 give 4, and 17 or more
// give 2. A font sized in pixels reports -1 points and so gets 6.
int TBtnLab::F1Limit(int pointSize, int current)
{
    if (pointSize <= 10)
        return 6;
    if (pointSize == 11)
        return current;
    return pointSize <= 16 ? 4 : 2;
}

// A field without the validator answers with its own maxLength, so it must not be null here.
int TBtnLab::MaxLength(const QLineEdit* field)
{
    const TLabLengthLimit* limit = LabLimitOf(field);
    return limit ? limit->Max : field->maxLength();
}

// Only the number changes and the text is not touched; a field without the validator, or a null
// one, is ignored.
void TBtnLab::SetMaxLength(QLineEdit* field, int n)
{
    if (TLabLengthLimit* limit = LabLimitOf(field))
        limit->Max = n;
}

void TBtnLab::BtnFontClick(QObject*)
{
    // An empty result means that no font was chosen, and then neither form changes. A chosen font
    // also becomes the start value of the next call.
    const std::optional<QFont> font = UiSeams::GetFont(this, FontDialog1);
    if (!font)
        return;
    FontDialog1 = *font;
    const std::array<QLineEdit*, 5> mine = Fields();
    for (QLineEdit* e : mine)
        e->setFont(FontDialog1);
    if (BtnLabPrint) {
        const std::array<QLineEdit*, 5> theirs = BtnLabPrint->Fields();
        for (size_t k = 0; k < mine.size(); ++k)
            theirs[k]->setFont(mine[k]->font());
    }
}

void TBtnLab::cxTextEdit1PropertiesChange(QObject*)
{
    SetMaxLength(cxTextEdit1, F1Limit(FontDialog1.pointSize(), MaxLength(cxTextEdit1)));
}

void TBtnLab::BtnPrinterClick(QObject*)
{
    if (!BtnLabPrint)
        return;
    // The texts are copied before the printer is chosen, so the print form keeps them even when
    // the choice is cancelled.
    const std::array<QLineEdit*, 5> mine = Fields();
    const std::array<QLineEdit*, 5> theirs = BtnLabPrint->Fields();
    for (size_t k = 0; k < mine.size(); ++k)
        theirs[k]->setText(mine[k]->text());
    // The printer is chosen as for File > Print, a PDF file among them.
    int from = 1, to = 1;
    // The strip is one page, so from and to are not read afterwards.
    if (!ChoosePrinter(this, TBtnLabPrint::Printer(), 1, from, to))
        return;
    RunPrintJob(TBtnLabPrint::Printer(), [](QPagedPaintDevice& d) { return BtnLabPrint->Print(d); });
}

void TBtnLab::BtnCloseClick(QObject*) { reject(); }
