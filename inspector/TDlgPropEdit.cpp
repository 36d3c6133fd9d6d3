// The inline edit of the Object Inspector: the typed value taken through its row's rule,
// or refused once with the rule's message and left in its edit for mending.
#include "inspector/TDlgProp.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"
#include "inspector/TPropGridView.h"
#include "inspector/TPropRows.h"
#include "inspector/TPropTypeRows.h"
#include "pages/THmPage.h"
#include "platform/ui/UiSeams.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <stdexcept>

namespace {

// The longest start of the text that the object shows within the width. A start is never
// wider than a longer one: starts of doubling length are measured until one is too wide,
// then the length is searched between the last two, so a long text costs about what its
// part that fits costs, where cutting a character at a time measured it whole each time.
QString TextStartWithin(const TKivObj& obj, const QString& text, int width)
{
    qsizetype fits = 0, over = 0;
    for (qsizetype n = 32;; n *= 2) {
        n = std::min(n, text.size());
        if (obj.GetWideTextWidth(text.left(n)) > width) {
            over = n;
            break;
        }
        if (n == text.size())
            return text;
        fits = n;
    }
    while (over - fits > 1) {
        const qsizetype mid = fits + (over - fits) / 2;
        (obj.GetWideTextWidth(text.left(mid)) <= width ? fits : over) = mid;
    }
    return text.left(fits);
}

}

void TDlgProp::EdtTxtExit()
{
    if (!!FEdtTxt->isHidden() || FLettingGo || FRefusing)
        return;
    // Left after its refusal was told (a click on the page, the focus gone): the typed
    // text is let go, not refused again.
    if (FRefused && FEdtTxt->text() == FRefusedText) {
        FRefused = false;
        KeepFocusFrom(FEdtTxt);
        FEdtTxt->hide();
        return;
    }
    FRefused = false;
    EdtTxtEnter();
    if (FRefused)
        return;  // the refused text stays in its edit for mending, also when a box took the focus
    KeepFocusFrom(FEdtTxt);
    FEdtTxt->hide();
}

bool TDlgProp::Refuse(const TPropBase& item, const QString& text)
{
    const QString why = TPropTypeRows::Refusal(FGrid, item, *ShownObj, text, RowsEnv());
    if (why.isEmpty())
        return false;
    FRefused = true;
    FRefusedText = FEdtTxt->text();
    // The box takes the focus from the edit, which would commit again: told once.
    if (!FRefusing) {
        const QScopedValueRollback once(FRefusing, true);
        UiSeams::MessageBox(why, QMessageBox::Ok, QMessageBox::Warning);
    }
    return true;
}

void TDlgProp::EdtTxtEnter()
{
    TPropBase* item = CurrentItem();
    if (FGrid.RowCount == 0 || FGrid.Col != 1 || !item || !ShownLive())
        return;
    const QString text = FEdtTxt->text();
    // The text the row shows, accepted as it is, changes nothing: nothing is written, also
    // for a value the row's rule would refuse.
    if (item->PropType != TPropBase::pkVal && text == item->GetText()) {
        if (item->PropType != TPropBase::pkText) {  // a text row's edit stays, as after a change
            KeepFocusFrom(FEdtTxt);
            FEdtTxt->hide();
        }
        return;
    }
    try {
        switch (item->PropType) {
        case TPropBase::pkVal: {
            auto* v = static_cast<TPropVal*>(item);
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            if (!ok)
                throw std::invalid_argument("not a number");
            if (Refuse(*item, QString::number(n)))
                return;
            if (const qint32 was = v->GetValue(); v->SetValue(n), v->GetValue() == was) {
                v->SetText(QString::number(was));
                KeepFocusFrom(FEdtTxt);
                FEdtTxt->hide();
                break;
            }
            v->SetText(QString::number(v->GetValue()));
            GridToObj();
            KeepFocusFrom(FEdtTxt);
            FEdtTxt->hide();
            break;
        }
        case TPropBase::pkTxtMultiLine:
            item->SetText(text);
            GridToObj();
            KeepFocusFrom(FEdtTxt);
            FEdtTxt->hide();
            break;
        case TPropBase::pkTextVal: {
            auto* t = static_cast<TPropTextVal*>(item);
            // The value's own rule, as its dialog words the refusal; the text stays for mending.
            if (Refuse(*item, text))
                return;
            const QByteArray a = text.toLatin1();
            if (!PropFill::NumTxtOk(a, t->ValType, t->ValLen)) {
                FRefused = true;
                return;  // the typed text stays for mending
            }
            t->SetValue(qint32(PropFill::TxtToNum(a, t->ValType)));
            t->SetText(QString::fromLatin1(PropFill::NumToTxt(quint32(t->GetValue()), t->ValType, t->ValLen)));
            GridToObj();
            KeepFocusFrom(FEdtTxt);
            FEdtTxt->hide();
            break;
        }
        case TPropBase::pkText: {
            QString s = text;
            // A message object's text is cut to what its 250 pixels show.
            if (ShownObj->ObjType == 12) {
                s = TextStartWithin(*ShownObj, s, 250);
                if (s != text)
                    FEdtTxt->setText(s);
            }
            item->SetText(s);
            GridToObj();
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
        FEdtTxt->setText(item->GetText());
    }
}
