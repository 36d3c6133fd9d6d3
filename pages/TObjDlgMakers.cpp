/*
 * Answers what a double click on an object opens. A fixed table leads from the type code to a
 * dialog kind, and a registry filled at run time leads from the dialog kind to the function that
 * builds the dialog. The two are independent: a type can have a row while no maker is set for its
 * dialog, so callers have to check both results for null.
 */
#include "pages/TObjDlgMakers.h"

#include <array>
#include <map>

namespace {
using R = TObjDlgRow;
// Types 11, 17, 21, 24 and 25 have no row, so Row gives null for them. The array size has to
// follow the number of rows.
constexpr std::array<TObjDlgRow, 20> Rows = {{
    {1, TObjDlg::TxtEdit, "TbStTxt", false, R::NoAfter, false},
    {2, TObjDlg::ValStaSet, "TbVal", true, R::NoAfter, false},
    {22, TObjDlg::ValStaSet, "TbVal", true, R::NoAfter, false},
    {3, TObjDlg::DevStaSet, "TbBit", true, R::ToolSet, false},
    {4, TObjDlg::VrgSet, "TbValRange", false, R::NoAfter, false},
    {5, TObjDlg::None, nullptr, false, R::NoAfter, true},
    {6, TObjDlg::BmpSet, "TbActBmp", false, R::NoAfter, false},
    {7, TObjDlg::ScaleSet, "TbScale", false, R::NoAfter, false},
    {8, TObjDlg::ProgBarSet, "TbProgBar", false, R::NoAfter, false},
    {9, TObjDlg::MeterSet, "TbCirMeter", false, R::NoAfter, false},
    {10, TObjDlg::MeterSet, nullptr, false, R::NoAfter, false},
    {12, TObjDlg::MsgSet, "TbMsg", false, R::NoAfter, false},
    {13, TObjDlg::BtnSet, "TbBtn", true, R::RePaint, false},
    {14, TObjDlg::CurveSet, "TbCurves", false, R::NoAfter, false},
    {15, TObjDlg::CurveSet, "TbXyCurve", false, R::NoAfter, false},
    {16, TObjDlg::RtcSet, "TbRtc", false, R::NoAfter, false},
    {18, TObjDlg::BmpSet, "TbLighter", false, R::RePaint, false},
    {19, TObjDlg::MetrolSet, "TbMetrol", false, R::NoAfter, false},
    {20, TObjDlg::ValStGet, "TbInputVal", false, R::NoAfter, false},
    {23, TObjDlg::ValStGet, "TbInputVal", false, R::NoAfter, false},
}};

std::map<TObjDlg, TObjDlgMakers::TMaker>& Makers()
{
    // Built on first use, so a maker can be set during static initialisation of another source
    // file, whatever the order.
    static std::map<TObjDlg, TObjDlgMakers::TMaker> makers;
    return makers;
}
}

void TObjDlgMakers::Set(TObjDlg dlg, TMaker maker)
{
    Makers()[dlg] = std::move(maker);
}

const TObjDlgMakers::TMaker* TObjDlgMakers::Get(TObjDlg dlg)
{
    const auto it = Makers().find(dlg);
    // An empty function counts as no maker. The pointer leads into the map: it survives Set for
    // other kinds, but not Clear.
    return it != Makers().end() && it->second ? &it->second : nullptr;
}

void TObjDlgMakers::Clear()
{
    Makers().clear();
}

const TObjDlgRow* TObjDlgMakers::Row(TKivObjType t)
{
    for (const TObjDlgRow& r : Rows)
        if (r.Type == t && (r.Dlg != TObjDlg::None || r.PictureRead))
            return &r;
    return nullptr;
}

const char* TObjDlgMakers::Name(TObjDlg dlg)
{
    // Indexed by the enum value, so the names must keep the order and count of TObjDlg; MeterSet,
    // for instance, is 8.
    static constexpr std::array<const char*, 15> names = {
        "",          "TxtEdit",  "ValStaSet", "DevStaSet", "VrgSet", "BmpSet",    "ScaleSet", "ProgBarSet",
        "MeterSet",  "MsgSet",   "BtnSet",    "CurveSet",  "RtcSet", "MetrolSet", "ValStGet"};
    return names[size_t(dlg)];
}
