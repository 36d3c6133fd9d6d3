// Row cases: an object of a type with fields set, its rows filled, rows edited and applied,
// then the object's fields and the rows shown checked. One case a line in
// tests/data/inspector/*.cases (and KIV_TEST_CORPUS, itself or its inspector folder):
//   type | model | PlcType | fields | row edits | expected fields and rows
// Fields are name=value; rows are rowN.what=value with what one of index, value, max, min,
// count, text, visible, stem. With no edits the expectations are of the first fill.
#include "inspector/TPropRows.h"
#include "inspector/TPropTypeRows.h"

#include "KivObj/KivObj.h"
#include "KivObj/TKivParamSet.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "support/TestEnv.h"
#include "support/pages/ObjRecFixture.h"
#include "support/CaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <map>
#include <set>

namespace {

using TCase = TCaseLine;

// Reads the case lines of every matching file as cells that the test below addresses by column
// number, 0 for the type up to 5 for the expectations.
std::vector<TCase> LoadCases()
{
    // The separator pattern swallows the blanks on both sides of a bar, so "13 | 2" gives the
    // cells "13" and "2" and toInt() reads them as they are.
    return LoadCaseLines(QStringLiteral("inspector"), QStringLiteral("*.cases"), QRegularExpression(QStringLiteral("\\s*\\|\\s*")));
}

// Panel pixels of a screen extent.
int Panel(int screen, int dot, float zoom)
{
    // The first division is between integers and drops the remainder, the second is in float and
    // is truncated: screen 85 with dot 2 and zoom 1.5 gives 42, then 28. The X, Y, W and H setters
    // go the other way, multiplying by dot and zoom: 3 with dot 2 and zoom 1 is stored as 6 and
    // reads back as 3. The dot size must not be zero.
    return int(screen / dot / zoom);
}

// Only declared, so using it with anything but a pointer to a data member fails to compile.
template <typename> struct MemberClass;
// Takes a member pointer apart into its class and its value type, which AnyOf needs for its casts.
// For an inherited member named through a derived class, C is the class that declares it.
template <class C, typename M> struct MemberClass<M C::*> {
    using Class = C;
    using Type = M;
};

// Access to one named field with everything passed as int, whatever the member's own type. Set is
// null for fields that can only be checked; the test refuses such a name in the fields column but
// accepts it among the expectations.
struct TField {
    std::function<int(TKivObj&)> Get;
    std::function<void(TKivObj&, int)> Set;
};

// Field access for one class. The reference cast throws std::bad_cast when the object is not a T,
// so a case naming a field foreign to its type ends the test with an exception, not with a quiet
// mismatch.
template <class T, typename M> TField Member(M T::*m)
{
    // Both directions convert: an unsigned 32-bit member with all bits set reads as -1, and 300
    // written to an 8-bit unsigned member is kept as 44. Expected values in the case files have to
    // be written in the int form.
    return {[m](TKivObj& o) { return int(dynamic_cast<T&>(o).*m); },
            [m](TKivObj& o, int v) { dynamic_cast<T&>(o).*m = M(v); }};
}

// A field of that name in whichever of the classes the object is.
template <typename... P> TField AnyOf(P... members)
{
    // Stays at -999 if the object is of none of the listed classes, which then shows up as a
    // mismatch in the check. If several classes fit, the last one listed gives the value.
    return {[=](TKivObj& o) {
                int v = -999;
                // Generic, because each member pointer has its own type; the fold expression below
                // calls it once for each pointer in the order listed.
                auto get = [&](auto m) {
                    using C = typename MemberClass<decltype(m)>::Class;
                    if (auto* c = dynamic_cast<C*>(&o))
                        v = int(c->*m);
                };
                (get(members), ...);
                return v;
            },
            [=](TKivObj& o, int v) {
                // Writes the member in each listed class that the object is. With no match nothing
                // is written and nothing is reported, so a field that does not suit the type is
                // noticed only if an expectation reads it.
                auto set = [&](auto m) {
                    using C = typename MemberClass<decltype(m)>::Class;
                    using M = typename MemberClass<decltype(m)>::Type;
                    // The pointer form of the cast gives null for a class the object is not, so
                    // the candidates can be tried in turn without an exception.
                    if (auto* c = dynamic_cast<C*>(&o))
                        c->*m = M(v);
                };
                (set(members), ...);
            }};
}

// The state fields of the objects with states, whichever class the object is.
template <class F> void OnStates(TKivObj& o, F f)
{
    // At most one branch runs, and none for an object without states. The callable receives the
    // concrete class, so its body must compile for all four of them; callers use a generic lambda
    // and test with requires for members that not all of them have.
    if (auto* b = dynamic_cast<TKivBtnBase*>(&o))
        f(*b);
    else if (auto* l = dynamic_cast<TLight*>(&o))
        f(*l);
    else if (auto* a = dynamic_cast<TActBmp*>(&o))
        f(*a);
    else if (auto* m = dynamic_cast<TMsgTxt*>(&o))
        f(*m);
}

// Gives -999 for an object that OnStates does not visit, so that it cannot be mistaken for a real
// count.
int StateCount(TKivObj& o)
{
    int n = -999;
    OnStates(o, [&](auto& s) { n = s.TotalState; });
    return n;
}

void SetStateCount(TKivObj& o, int n)
{
    // Goes through the object's own SetStateNum instead of assigning TotalState. The count is
    // narrowed to 8 bits first, so 256 would arrive as 0.
    OnStates(o, [&](auto& s) { s.SetStateNum(quint8(n)); });
}

// Covers two classes more than OnStates does: TKivDevBmp and TVrgBmp have a CurPt but are not
// visited there. Anything else gives -999.
int CurState(TKivObj& o)
{
    int n = -999;
    OnStates(o, [&](auto& s) { n = s.CurPt; });
    if (auto* d = dynamic_cast<TKivDevBmp*>(&o))
        n = d->CurPt;
    if (auto* v = dynamic_cast<TVrgBmp*>(&o))
        n = v->CurPt;
    return n;
}

// The button, light, TActBmp and TMsgTxt objects are switched through their own setters, each with
// a different name, which is why OnStates cannot serve here. The last two classes have the field
// written directly. Other objects are left alone.
void SetCurState(TKivObj& o, int n)
{
    if (auto* b = dynamic_cast<TKivBtnBase*>(&o))
        b->SetBtnPt(n);
    else if (auto* l = dynamic_cast<TLight*>(&o))
        l->SetBmpPt(n);
    else if (auto* a = dynamic_cast<TActBmp*>(&o))
        a->SetBmpPt(n);
    else if (auto* m = dynamic_cast<TMsgTxt*>(&o))
        m->SetMsgPt(n);
    else if (auto* d = dynamic_cast<TKivDevBmp*>(&o))
        d->CurPt = n;
    else if (auto* v = dynamic_cast<TVrgBmp*>(&o))
        v->CurPt = n;
}

// Entry i of the per-state (or per-range) lists: ValI the value, PicI the range picture,
// TxtI the text's length (set: a text of that many characters).
void AddEntryFields(std::map<QString, TField>& fields)
{
    // Registers Val0 to Val7, Pic0 to Pic7 and Txt0 to Txt7. Each lambda captures i by value,
    // since it runs long after the loop has ended.
    for (int i = 0; i < 8; ++i) {
        fields[QStringLiteral("Val%1").arg(i)] = {
            [i](TKivObj& o) {
                int v = -999;
                // TVrgBmp keeps its values in RangeVal and is not visited by OnStates, so it is
                // handled apart. An index from Ranges upward leaves -999.
                if (auto* r = dynamic_cast<TVrgBmp*>(&o); r && i < TVrgBmp::Ranges)
                    v = int(r->RangeVal[size_t(i)]);
                OnStates(o, [&](auto& s) {
                    // Decided at compile time for each class: where there is no StateVals the
                    // lambda does nothing. An index past the end of the list also leaves -999.
                    if constexpr (requires { s.StateVals; })
                        if (i < s.StateVals.size())
                            v = int(s.StateVals[i]);
                });
                return v;
            },
            [i](TKivObj& o, int v) {
                // An index outside the ranges is ignored, as is one past the end of StateVals
                // below. Val3 therefore takes effect only if the list already has four entries
                // when the setting is reached, so a case must name the state count first.
                if (auto* r = dynamic_cast<TVrgBmp*>(&o); r && i < TVrgBmp::Ranges)
                    r->RangeVal[size_t(i)] = quint32(v);
                OnStates(o, [&](auto& s) {
                    // The value is cast to the list's element type; value(0) is used inside
                    // decltype because it returns a plain value, where indexing would name a
                    // reference type.
                    if constexpr (requires { s.StateVals; })
                        if (i < s.StateVals.size())
                            s.StateVals[i] = decltype(s.StateVals.value(0))(v);
                });
            }};
        // Unlike Val and Txt, these work on a TVrgBmp only: with any other object the reference
        // cast throws.
        fields[QStringLiteral("Pic%1").arg(i)] = {
            [i](TKivObj& o) { return int(dynamic_cast<TVrgBmp&>(o).RangeBmp[size_t(i)]); },
            [i](TKivObj& o, int v) { dynamic_cast<TVrgBmp&>(o).RangeBmp[size_t(i)] = quint8(v); }};
        fields[QStringLiteral("Txt%1").arg(i)] = {
            [i](TKivObj& o) {
                int n = -999;
                OnStates(o, [&](auto& s) {
                    // The test asks for a Length member in the list's elements, so a class whose
                    // StateTxts holds something else is skipped as well as one without the list.
                    if constexpr (requires { s.StateTxts[0].Length; })
                        if (i < s.StateTxts.size())
                            n = s.StateTxts[i].Length;
                });
                return n;
            },
            [i](TKivObj& o, int v) {
                OnStates(o, [&](auto& s) {
                    // Replaces the whole entry so that length and text agree: Txt0=3 stores length
                    // 3 with the text "xxx".
                    if constexpr (requires { s.StateTxts[0].Length; })
                        if (i < s.StateTxts.size())
                            s.StateTxts[i] = TnvLine{v, QString(v, u'x'), {}};
                });
            }};
    }
}

// The table from the field names of the case files to their access functions. A new name added
// here can be used in the cases at once.
const std::map<QString, TField>& Fields()
{
    // Built on the first call and shared by all later ones. The lambda lets the map be filled by
    // AddEntryFields while the static itself stays const.
    static const std::map<QString, TField> fields = [] {
    std::map<QString, TField> fields{
        {"X", {[](TKivObj& o) { return Panel(o.Left, o.DotWidth, o.ObjSize); },
               [](TKivObj& o, int v) { o.Left = int(v * o.DotWidth * o.ObjSize); }}},
        {"Y", {[](TKivObj& o) { return Panel(o.Top, o.DotHeight, o.ObjSize); },
               [](TKivObj& o, int v) { o.Top = int(v * o.DotHeight * o.ObjSize); }}},
        {"W", {[](TKivObj& o) { return Panel(o.OWidth, o.DotWidth, o.ObjSize); },
               [](TKivObj& o, int v) { o.SetWidth(int(v * o.DotWidth * o.ObjSize)); }}},
        {"H", {[](TKivObj& o) { return Panel(o.OHeight, o.DotHeight, o.ObjSize); },
               [](TKivObj& o, int v) { o.SetHeight(int(v * o.DotHeight * o.ObjSize)); }}},
        {"ObjFrame", Member(&TKivObj::ObjFrame)},
        {"TxtDir", Member(&TStTxt::TxtDir)},
        {"TxtHPos", Member(&TStTxt::TxtHPos)},
        {"TxtVPos", Member(&TStTxt::TxtVPos)},
        {"MetrolType", Member(&TMetrol::MetrolType)},
        {"MetrolIndex", Member(&TMetrol::MetrolIndex)},
        {"Lines", {[](TKivObj& o) { return int(dynamic_cast<TStTxt&>(o).Lines.size()); }, nullptr}},
        {"fontsize", Member(&TKivObj::fontsize)},
        {"ObjType", {[](TKivObj& o) { return int(o.ObjType); }, nullptr}},
        {"ValType", AnyOf(&TKivValBase::ValType, &TKivGetValBase::ValType, &TKivBtnBase::ValType, &TVrgBmp::ValType,
                           &TLight::ValType, &TActBmp::ValType, &TMsgTxt::ValType, &TProgBar::ValType,
                           &TCirMeter::ValType)},
        {"ValLen", AnyOf(&TKivValBase::ValLen, &TKivGetValBase::ValLen, &TKivBtnBase::ValLen, &TVrgBmp::ValLen,
                          &TScale::ValLen, &TProgBar::ValLen)},
        {"IntNum", AnyOf(&TKivValBase::IntNum, &TKivGetValBase::IntNum, &TKivBtnBase::IntNum, &TCirMeter::IntNum)},
        {"DecNum", AnyOf(&TKivValBase::DecNum, &TKivGetValBase::DecNum, &TKivBtnBase::DecNum, &TCirMeter::DecNum)},
        {"ShowMode", Member(&TKivValBase::ShowMode)},
        {"HPos", AnyOf(&TKivValBase::HPos, &TKivGetValBase::HPos, &TRtc::HPos)},
        {"VPos", Member(&TKivGetValBase::VPos)},
        {"RdAddr", AnyOf(&TKivValBase::RdAddr, &TKivGetValBase::RdAddr, &TKivBtnBase::RdAddr, &TKivDevBmp::RdAddr,
                          &TVrgBmp::RdAddr, &TLight::RdAddr, &TActBmp::RdAddr, &TMsgTxt::RdAddr, &TProgBar::RdAddr,
                          &TCirMeter::RdAddr, &TKivCurve::RdAddr, &TRtc::RdAddr)},
        {"RdMemFlag", AnyOf(&TKivValBase::RdMemFlag, &TKivGetValBase::RdMemFlag, &TKivBtnBase::RdMemFlag,
                             &TKivCurve::RdMemFlag, &TRtc::RdMemFlag)},
        {"RdPort", AnyOf(&TKivValBase::RdPort, &TKivGetValBase::RdPort, &TKivBtnBase::RdPort, &TRtc::RdPort)},
        {"RdStation", AnyOf(&TKivValBase::RdStation, &TKivGetValBase::RdStation, &TKivBtnBase::RdStation, &TRtc::RdStation)},
        {"RdOn", AnyOf(&TKivGetValBase::RdOn, &TKivBtnBase::RdOn)},
        {"WrAddr", AnyOf(&TKivGetValBase::WrAddr, &TKivBtnBase::WrAddr)},
        {"WrMemFlag", AnyOf(&TKivGetValBase::WrMemFlag, &TKivBtnBase::WrMemFlag)},
        {"WrPort", AnyOf(&TKivGetValBase::WrPort, &TKivBtnBase::WrPort)},
        {"WrStation", AnyOf(&TKivGetValBase::WrStation, &TKivBtnBase::WrStation)},
        {"CallAddr", AnyOf(&TKivGetValBase::CallAddr, &TKivBtnBase::CallAddr)},
        {"CallOn", AnyOf(&TKivGetValBase::CallOn, &TKivBtnBase::CallOn)},
        {"CallMode", Member(&TKivGetValBase::CallMode)},
        {"CallOrder", Member(&TKivBtnBase::CallOrder)},
        {"CallState", Member(&TKivBtnBase::CallState)},
        {"FunKey", AnyOf(&TKivGetValBase::FunKey, &TKivBtnBase::FunKey)},
        {"UserLevel", AnyOf(&TKivGetValBase::UserLevel, &TKivBtnBase::UserLevel)},
        {"MaxVal", AnyOf(&TKivGetValBase::MaxVal, &TProgBar::MaxVal, &TCirMeter::MaxVal)},
        {"MinVal", AnyOf(&TKivGetValBase::MinVal, &TProgBar::MinVal, &TCirMeter::MinVal)},
        {"BtnKind", Member(&TKivBtnBase::BtnKind)},
        {"MultiMode", Member(&TKivBtnBase::MultiMode)},
        {"MultiDir", Member(&TKivBtnBase::MultiDir)},
        {"Value1", Member(&TKivBtnBase::Value1)},
        {"Value2", Member(&TKivBtnBase::Value2)},
        {"Surface", Member(&TKivBtnBase::Surface)},
        {"TotalState", {StateCount, SetStateCount}},
        {"TxtLen", {[](TKivObj& o) {
                        // For buttons only; the cast throws for other types.
                        auto& b = dynamic_cast<TKivBtnBase&>(o);
                        // Length of the text of the state now shown, or -1 when CurPt points at no
                        // entry of the list, so the list is not read out of its bounds.
                        return b.CurPt >= 0 && b.CurPt < b.StateTxts.size() ? int(b.StateTxts[b.CurPt].Length) : -1;
                    },
                    nullptr}},
        {"CurPt", {CurState, SetCurState}},
        {"OnBmp", Member(&TKivDevBmp::OnBmp)},
        {"OffBmp", Member(&TKivDevBmp::OffBmp)},
        {"RangeOrder", Member(&TVrgBmp::RangeOrder)},
        {"ValKind", AnyOf(&TLight::ValKind, &TActBmp::ValKind, &TMsgTxt::ValKind)},
        {"Reverse", AnyOf(&TLight::Reverse, &TActBmp::Reverse, &TMsgTxt::Reverse)},
        {"Effect", Member(&TMsgTxt::Effect)},
        {"Interval", Member(&TMsgTxt::Interval)},
        {"ScaleDir", Member(&TScale::ScaleDir)},
        {"MainTicks", Member(&TScale::MainTicks)},
        {"SubTicks", Member(&TScale::SubTicks)},
        {"ScaleMax", Member(&TScale::ScaleMax)},
        {"ScaleMin", Member(&TScale::ScaleMin)},
        {"ProgBarDirect", Member(&TProgBar::ProgBarDirect)},
        {"MeterStyle", Member(&TCirMeter::MeterStyle)},
        {"MainScale", Member(&TCirMeter::MainScale)},
        {"SubScale", Member(&TCirMeter::SubScale)},
        {"VMax", Member(&TKivCurve::VMax)},
        {"VMin", Member(&TKivCurve::VMin)},
        {"HMax", Member(&TKivXyCurve::HMax)},
        {"HMin", Member(&TKivXyCurve::HMin)},
        {"XyMemFlag", Member(&TKivXyCurve::XyMemFlag)},
        {"TimeMode", Member(&TRtc::TimeMode)},
    };
    AddEntryFields(fields);
    return fields;
    }();
    return fields;
}

// "rowN.what" of the grid as text.
QString RowProp(TPropGrid& g, int n, const QString& what)
{
    // A missing row gives a message instead of a failure here. It contains blanks, and expected
    // values are split at blanks, so it can match none of them and appears in the failed
    // comparison.
    if (n < 0 || n >= int(g.Items.size()))
        return QStringLiteral("<no row %1>").arg(n);
    TPropBase& r = *g.Items[size_t(n)];
    // Pointers for the row classes that have more than text and visibility; those the row is not
    // are null. Each property below is answered only if its class fits.
    auto* val = dynamic_cast<TPropVal*>(&r);
    auto* txt = dynamic_cast<TPropComboTxt*>(&r);
    auto* bmp = dynamic_cast<TPropComboBmp*>(&r);
    auto* cval = dynamic_cast<TPropComboVal*>(&r);
    auto* tval = dynamic_cast<TPropTextVal*>(&r);
    // The combo classes keep their choice under different names. A row that is none of them gives
    // -2, apart from -1, which an index may hold for no choice.
    if (what == u"index")
        return QString::number(txt ? txt->ItemIndex : bmp ? bmp->BmpIndex : cval ? cval->ItemIndex : -2);
    if (what == u"value" && val)
        return QString::number(val->GetValue());
    if (what == u"value" && tval)
        return QString::number(tval->GetValue());
    // TPropTextVal has its upper limit as a field, while TPropVal is asked through GetMax()
    // further down.
    if (what == u"max" && tval)
        return QString::number(tval->Max);
    if (what == u"min" && tval)
        return QString::number(tval->Min);
    if (what == u"max" && val)
        return QString::number(val->GetMax());
    if (what == u"min" && val)
        return QString::number(val->Min);
    if (what == u"count")
        return QString::number(txt ? txt->ChoiceCount : bmp ? bmp->BmpCount : cval ? cval->ChoiceCount : -2);
    if (what == u"base" && txt)
        return QString::number(txt->MsgBase);
    if (what == u"stem" && bmp)
        return bmp->ResStem;
    // Text and visibility belong to the base class, so they work on every row, and text gives what
    // the row shows, not the number behind it.
    if (what == u"text")
        return r.GetText();
    if (what == u"visible")
        return QString::number(r.GetVisible() ? 1 : 0);
    // Also reached for a known property on the wrong kind of row: max on a text combo in row 5
    // gives "<no max on row 5>".
    return QStringLiteral("<no %1 on row %2>").arg(what).arg(n);
}

// The writing counterpart of RowProp. It changes only the row; the object follows when the test
// calls Apply.
void SetRow(TPropGrid& g, int n, const QString& what, const QString& v)
{
    // A failed ASSERT leaves this function only, so the test records the failure and goes on with
    // the next edit.
    ASSERT_TRUE(n >= 0 && n < int(g.Items.size())) << n;
    TPropBase& r = *g.Items[size_t(n)];
    // Row class and property must both fit for a branch to be taken; otherwise the search goes on
    // to text and visible, which suit any row, and ends in a failure. Values that are not numbers
    // are read as 0 by toInt().
    if (auto* val = dynamic_cast<TPropVal*>(&r); val && what == u"value")
        val->SetValue(v.toInt());
    else if (auto* txt = dynamic_cast<TPropComboTxt*>(&r); txt && what == u"index")
        txt->ItemIndex = v.toInt();
    else if (auto* bmp = dynamic_cast<TPropComboBmp*>(&r); bmp && what == u"index")
        bmp->BmpIndex = v.toInt();
    else if (auto* cval = dynamic_cast<TPropComboVal*>(&r); cval && what == u"index")
        cval->ItemIndex = v.toInt();
    else if (auto* tval = dynamic_cast<TPropTextVal*>(&r); tval && what == u"value")
        tval->SetValue(v.toInt());
    else if (what == u"text")
        r.SetText(v);
    else if (what == u"visible")
        r.SetVisible(v.toInt() != 0);
    else
        FAIL() << "cannot set " << what.toStdString() << " of row " << n;
}

// Anchored at both ends so that field names are not taken for rows: "row12.index" gives 12 and
// "index", while "X" does not match and is looked up as a field.
const QRegularExpression RowKey(QStringLiteral("^row(\\d+)\\.(\\w+)$"));

class RowCaseTest : public ObjRecTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the next statement uses DevInfo, which this class
        // does not create.
        ObjRecTest::SetUp();
        // Word D, bit M and the rest of the generic controller's devices.
        DevInfo->LoadDevTable(3);
    }
};

// Settings of the case beside the object's fields: keys booked on the page (ObjKeyN by an
// object, PageKeyN by the page's own key settings), the up and down keys free for objects,
// the user levels the project's passwords grant, pages in the project, and a value type
// or length just chosen from its list (for the fill after the edits).
bool CaseSetting(const QString& k, int v, TPropTypeRows::TEnv& env, TPageData& keys, std::set<int>& levels,
                 bool& formatChanged)
{
    // The function returns true if it has used up the setting and false if the name must be looked
    // up among the object's fields, so these names hide a field of the same name.
    static const QRegularExpression key(QStringLiteral("^(Obj|Page)Key(\\d+)$"));
    if (const QRegularExpressionMatch m = key.match(k); m.hasMatch()) {
        // ObjKey5=1 puts 1 in PgBtnKeyUsed[5], PageKey5=1 puts 1 in PgFunKeyUsed[5]. The number
        // must lie within those tables.
        const size_t n = size_t(m.captured(2).toInt());
        (m.captured(1) == u"Obj" ? keys.PgBtnKeyUsed[n] : keys.PgFunKeyUsed[n]) = quint8(v);
    } else if (k == u"EnableUD") {
        env.EnableUD = v != 0;
    } else if (k == u"HeldLevel") {
        // Adds to the levels already held, so a case may repeat HeldLevel to grant several.
        levels.insert(v);
    } else if (k == u"Pages") {
        env.PageCount = v;
    } else if (k == u"FormatChanged") {
        formatChanged = v != 0;
    } else {
        return false;
    }
    return true;
}

}

// Each case gets a new object and a new grid and runs in fixed order: fields set, rows loaded,
// first fill, edits, apply, second fill, checks. A failed ASSERT in this body ends the whole run,
// so later cases go unchecked, while a failed EXPECT lets them continue.
TEST_F(RowCaseTest, CasesFromTheFiles)
{
    const std::vector<TCase> cases = LoadCases();
    // Without this the loop would run zero times and the test would pass with nothing checked, for
    // example if the folder were not found.
    ASSERT_FALSE(cases.empty());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where.toStdString());
        ASSERT_EQ(c.Col.size(), 6);
        const int type = c.Col[0].toInt();
        // Model and controller type are set before the object is created and copied into the
        // environment below. They stay on the main object, so every case sets both.
        Main().PanelModel = c.Col[1].toInt();
        Main().PlcType = c.Col[2].toInt();
        std::unique_ptr<TKivObj> obj = FHost->CreateObj(TKivObjType(type));
        // A page makes no new parameter write; one comes from stored records only.
        if (!obj && type == 24)
            obj = std::make_unique<TKivParamSet>();
        ASSERT_TRUE(obj);
        TKivObj& o = *obj;
        // Splits a cell into name and value. Blanks separate the pairs, so a value cannot contain
        // one, but it may contain an equals sign: "row3.text=a=b" gives "row3.text" and "a=b".
        auto pairs = [](const QString& cell) {
            std::vector<std::pair<QString, QString>> out;
            for (const QString& kv : cell.split(u' ', Qt::SkipEmptyParts))
                out.emplace_back(kv.section(u'=', 0, 0), kv.section(u'=', 1));
            return out;
        };
        // Messages are replaced by their numbers, so message 197 reads "msg197" and the expected
        // texts do not depend on a language file.
        TPropTypeRows::TEnv env =
            TPropTypeRows::MakeEnv(nullptr, nullptr, [](int n) { return QStringLiteral("msg%1").arg(n); });
        env.Host = nullptr;
        env.PanelModel = Main().PanelModel;
        env.PlcType = Main().PlcType;
        env.DefPlcPort = 1;
        env.DefPlcStation = 7;
        // The key tables that CaseSetting writes, the rows use and the ObjKeyN expectations read
        // are all those of this one host.
        env.Keys = FHost.get();
        // The host outlives the case, so keys booked by the case before would otherwise still
        // count as taken.
        FHost->PgBtnKeyUsed.fill(0);
        FHost->PgFunKeyUsed.fill(0);
        std::set<int> levels{0};
        // Holds the set by reference, so levels added by the settings below count too. Level 0 is
        // held from the start.
        env.UserLevelHeld = [&levels](int l) { return levels.count(l) > 0; };
        bool formatChanged = false;
        // Settings take effect from left to right, which matters where one depends on another,
        // such as a state count before the entries of its states.
        for (const auto& [k, v] : pairs(c.Col[3])) {
            if (CaseSetting(k, v.toInt(), env, *FHost, levels, formatChanged))
                continue;
            // Unknown names and fields without a setter stop the test here, before at() could
            // throw or an empty function be called.
            ASSERT_TRUE(Fields().count(k) && Fields().at(k).Set) << k.toStdString();
            Fields().at(k).Set(o, v.toInt());
        }
        TPropGrid g;
        QString why;
        ASSERT_TRUE(PropRows::Load(g, AppFolders::DataFile(PropRows::DbFile(2)), type, &why)) << why.toStdString();
        // A page of 128 by 64 panel pixels in screen units, the reverse of Panel(): with dots of 2
        // by 2 and a zoom of 1.5 it is 384 by 192.
        const PropFill::TPageSize page{int(128 * o.DotWidth * o.ObjSize), int(64 * o.DotHeight * o.ObjSize)};
        TPropTypeRows::Fill(g, o, page, env, false);
        const auto edits = pairs(c.Col[4]);
        // With no edits Apply is not called either, so the checks see the object as set and the
        // rows of the first fill.
        if (!edits.empty()) {
            for (const auto& [k, v] : edits) {
                const QRegularExpressionMatch m = RowKey.match(k);
                ASSERT_TRUE(m.hasMatch()) << k.toStdString();
                SetRow(g, m.captured(1).toInt(), m.captured(2), v);
            }
            // All edits are made before the one Apply. The rows are then filled again from the
            // object, so the expectations show what it took over and not merely what was typed.
            TPropTypeRows::Apply(g, o, env);
            TPropTypeRows::Fill(g, o, page, env, formatChanged);
        }
        for (const auto& [k, v] : pairs(c.Col[5])) {
            // Row expectations are compared as text, key and field expectations as numbers.
            if (const QRegularExpressionMatch m = RowKey.match(k); m.hasMatch()) {
                EXPECT_EQ(RowProp(g, m.captured(1).toInt(), m.captured(2)), v) << k.toStdString();
            } else if (const QRegularExpressionMatch km = QRegularExpression(QStringLiteral("^ObjKey(\\d+)$")).match(k);
                       km.hasMatch()) {
                EXPECT_EQ(int(FHost->PgBtnKeyUsed[size_t(km.captured(1).toInt())]), v.toInt()) << k.toStdString();
            } else {
                // An unknown name is reported by its key here; without the check at() would throw.
                ASSERT_TRUE(Fields().count(k)) << k.toStdString();
                EXPECT_EQ(Fields().at(k).Get(o), v.toInt()) << k.toStdString();
            }
        }
    }
}

// A state picture chosen in the picture row is cut to the panel's screen, as the button
// dialog reads pictures; a name that names no file changes nothing.
TEST_F(RowCaseTest, ButtonStatePicturesAreCutToTheScreen)
{
    // The folder and the picture in it are removed when this goes out of scope, so it must live
    // until the last Apply.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    // Larger than the screen both ways, so width and height must each be cut for the checks to
    // hold: for a screen of 128 by 64 it is 168 by 94.
    QImage img(DevInfo->Width + 40, DevInfo->Height + 30, QImage::Format_RGB32);
    img.fill(Qt::black);
    ASSERT_TRUE(img.save(path));
    std::unique_ptr<TKivObj> obj = FHost->CreateObj(13);
    auto& b = dynamic_cast<TKivBtnBase&>(*obj);
    b.BtnKind = 0;
    TPropGrid g;
    ASSERT_TRUE(PropRows::Load(g, AppFolders::DataFile(PropRows::DbFile(2)), 13, nullptr));
    const TPropTypeRows::TEnv env = TPropTypeRows::MakeEnv(nullptr, nullptr, {});
    const PropFill::TPageSize page{1024, 512};
    TPropTypeRows::Fill(g, b, page, env, false);
    // The cast is unchecked: item 42 of the rows for type 13 must be the picture row, so a change
    // in the row table that moves it needs a new number here. The reference is used again after
    // the second Fill, which relies on the grid keeping its row objects.
    auto& pic = static_cast<TPropBmpDlg&>(*g.Items[42]);
    pic.FileName = WideToAnsiNew(path);
    TPropTypeRows::Apply(g, b, env);
    // Stops the test if the picture was not taken over, before StateBmps[0] is read. value(0)
    // gives an empty string for an empty list instead of reading past its end.
    ASSERT_EQ(b.StateFiles.value(0), path);
    EXPECT_EQ(b.StateBmps[0].Width(), DevInfo->Width);
    EXPECT_EQ(b.StateBmps[0].Height(), DevInfo->Height);
    // Brings the rows in line with the object again, so the wrong name below is the only
    // difference the next Apply finds.
    TPropTypeRows::Fill(g, b, page, env, false);
    // This file is never written, so the name points into an existing folder but at nothing.
    pic.FileName = WideToAnsiNew(dir.filePath(QStringLiteral("none.png")));
    TPropTypeRows::Apply(g, b, env);
    // File name and picture are both checked, since a failed load could leave one of them changed
    // without the other.
    EXPECT_EQ(b.StateFiles.value(0), path);
    EXPECT_EQ(b.StateBmps[0].Width(), DevInfo->Width);
}
