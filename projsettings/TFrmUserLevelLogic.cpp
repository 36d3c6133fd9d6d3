/*
 * Copies the password table into rows of edits and level lists, and back on OK. FormShow fills the
 * rows; BtnOKClick checks the levels of all rows backed by the table before it writes any, then
 * calls MarkModified. Rows beyond the end of a shorter table show empty and are ignored by OK.
 */
#include "projsettings/TFrmUserLevelLogic.h"

#include <array>

namespace {
// Control names as designed: EditPW1 .. EditPW10, ComboBox_level1 .. ComboBox_level10.
const std::array<QByteArray, TFrmUserLevelLogic::Rows * 2>& Names()
{
    // Controls() hands out raw pointers into these strings, so they are static and outlive the
    // call.
    static const auto names = [] {
        std::array<QByteArray, TFrmUserLevelLogic::Rows * 2> n;
        for (int i = 0; i < TFrmUserLevelLogic::Rows; ++i) {
            n[size_t(i)] = "EditPW" + QByteArray::number(i + 1);
            n[size_t(TFrmUserLevelLogic::Rows + i)] = "ComboBox_level" + QByteArray::number(i + 1);
        }
        return n;
    }();
    return names;
}
}

TFrmUserLevelLogic::TFrmUserLevelLogic(TEnv env) : FEnv(std::move(env))
{
    for (TCtlState& c : ComboBox_level)
        c.SetItems(TCtlState::Numbers(0, MaxLevel));
}

TCtlList TFrmUserLevelLogic::Controls()
{
    TCtlList l;
    for (int i = 0; i < Rows; ++i)
        l.push_back({Names()[size_t(i)].constData(), &EditPW[size_t(i)]});
    for (int i = 0; i < Rows; ++i)
        l.push_back({Names()[size_t(Rows + i)].constData(), &ComboBox_level[size_t(i)]});
    return l;
}

void TFrmUserLevelLogic::FormShow()
{
    for (int i = 0; i < Rows; ++i) {
        const TUserPwdRec* r = i < int(FEnv.Table.size()) ? &FEnv.Table[size_t(i)] : nullptr;
        QString pwd;
        if (r)
            for (char ch : r->Password) {
                // A zero ends a short password; one that fills the whole field has no terminator
                // and ends with the array.
                if (ch == 0)
                    break;
                pwd += QLatin1Char(ch);
            }
        EditPW[size_t(i)].Text = pwd;
        // A stored level outside 0-4 shows no selection.
        ComboBox_level[size_t(i)].Select(r ? r->Level : -1);
    }
}

TDlgMsg TFrmUserLevelLogic::BtnOKClick()
{
    // Clears the row left by an earlier refusal, so BadRow describes this attempt only.
    BadRow = -1;
    for (int i = 0; i < Rows && i < int(FEnv.Table.size()); ++i)
        if (ComboBox_level[size_t(i)].Index < 0 || ComboBox_level[size_t(i)].Index > MaxLevel) {
            BadRow = i;
            const QString m = FEnv.Msg ? FEnv.Msg(MsgNoLevel) : QStringLiteral("#%1").arg(MsgNoLevel);
            return {MsgNoLevel, m.arg(i + 1)};
        }
    for (int i = 0; i < Rows && i < int(FEnv.Table.size()); ++i) {
        TUserPwdRec& r = FEnv.Table[size_t(i)];
        // At most six characters are taken, and the field is zeroed first so nothing of a longer
        // old password remains. A shown text of "12 4" and two blanks is stored as 120400.
        const QString text = EditPW[size_t(i)].Text.left(6);
        r.Password.fill(0);
        for (int k = 0; k < text.size(); ++k) {
            const QChar ch = text[k];
            r.Password[size_t(k)] = ch == u' ' ? '0' : char(ch.toLatin1());
        }
        r.Level = ComboBox_level[size_t(i)].Index;
    }
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    return {};
}
