// Every dialog of the texts, clocks, units, gauges, curves, lamps, pictures and messages in
// Traditional Chinese: rendered to build/tests/objdialogs/<name>-cht.png, with no label,
// button or list narrower than its text.
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "objdialogs/TBmpSet.h"
#include "objdialogs/TCurveSet.h"
#include "objdialogs/TDevStaSet.h"
#include "objdialogs/TMeterSet.h"
#include "objdialogs/TMetrolSet.h"
#include "objdialogs/TMsgSet.h"
#include "objdialogs/TProgBarSet.h"
#include "objdialogs/TRtcSet.h"
#include "objdialogs/TScaleSet.h"
#include "objdialogs/TTxtEdit.h"
#include "objdialogs/TVrgSet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

// The shown labels, buttons and lists whose text does not fit them.
QStringList CutTexts(QWidget& dlg)
{
    QStringList cut;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        // Visibility is asked relative to the dialog, so groups hidden for the present kind are
        // left out. Widgets without a name, such as the inner parts of Qt's own controls, could
        // not be reported usefully.
        if (!w->isVisibleTo(&dlg) || w->objectName().isEmpty())
            continue;
        const auto* l = qobject_cast<QLabel*>(w);
        // A wrapping label grows in height instead of width, so its width says nothing about cut
        // text.
        if (l && (l->text().isEmpty() || l->wordWrap()))
            continue;
        if (!l && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        // A push button's wish includes a minimum width; its text is what must fit.
        const auto* b = qobject_cast<QPushButton*>(w);
        // Eight pixels are allowed for the button's frame: a text 60 pixels wide asks for 68.
        // Labels, lists and other buttons are measured by their size hint, which counts the tick
        // mark or arrow too.
        const int need = b ? b->fontMetrics().horizontalAdvance(b->text()) + 8 : w->sizeHint().width();
        if (w->width() < need)
            cut << w->objectName();
    }
    return cut;
}

// Make hides the dialog and object types, so one table can hold them all, and it delays building
// until the language is set.
struct TDlgCase {
    const char* Name;
    std::function<std::unique_ptr<QDialog>(TDlgContext&)> Make;
};

template <class TDlg, class TObj>
TDlgCase Case(const char* name, std::function<void(TObj&)> prepare = {})
{
    // The preparation is captured by value, since Case has returned long before Make is called.
    return {name, [prepare](TDlgContext& ctx) -> std::unique_ptr<QDialog> {
                // The object lives as long as its dialog.
                struct TOwned : TDlg {
                    // The base dialog is built before the member, so *o is still valid when the
                    // dialog takes its reference. Moving the pointer afterwards changes the owner
                    // but not the object's address.
                    TOwned(TDlgContext& c, std::unique_ptr<TObj> o) : TDlg(nullptr, c, *o), Obj(std::move(o)) {}
                    std::unique_ptr<TObj> Obj;
                };
                auto obj = std::make_unique<TObj>();
                // The object is prepared before the dialog reads it. An empty function must be
                // tested for, because calling one throws.
                if (prepare)
                    prepare(*obj);
                return std::make_unique<TOwned>(ctx, std::move(obj));
            }};
}

TEST_F(ViewFixture, EveryDialogInTraditionalChinese)
{
    Ctx.Load(3, 4);
    // A generic lambda serves every object type that has these two fields, so the dialogs open
    // with a read address filled in.
    const auto word = [](auto& o) {
        o.RdAddr = 0x4064;
        o.RdAddrTxt = "D100";
    };
    const TDlgCase cases[] = {
        Case<TTxtEdit, TStTxt>("TxtEdit"),
        Case<TRtcSet, TRtc>("RtcSet", [](TRtc& r) { r.TimeMode = 0x12; }),
        Case<TMetrolSet, TMetrol>("MetrolSet"),
        Case<TProgBarSet, TProgBar>("ProgBarSet", word),
        Case<TScaleSet, TScale>("ScaleSet"),
        Case<TMeterSet, TCirMeter>("MeterSet-round", word),
        Case<TMeterSet, TRectMeter>("MeterSet-square", word),
        Case<TCurveSet, TKivCurve>("CurveSet-trend", word),
        Case<TCurveSet, TKivXyCurve>("CurveSet-xy", word),
        Case<TVrgSet, TVrgBmp>("VrgSet", word),
        Case<TDevStaSet, TKivDevBmp>("DevStaSet"),
        Case<TMsgSet, TMsgTxt>("MsgSet", [word](TMsgTxt& m) {
            // The shared address comes first, then the value kind that this dialog also needs; the
            // lamp and picture rows do the same.
            word(m);
            m.ValKind = 0x10;
        }),
        Case<TBmpSet, TLight>("BmpSet-lamp", [word](TLight& l) {
            word(l);
            l.ValKind = 0x10;
        }),
        Case<TBmpSet, TActBmp>("BmpSet-pic", [word](TActBmp& p) {
            word(p);
            p.ValKind = 0x10;
        }),
    };
    // English too: the texts must fit there as well.
    for (const int lang : {0, 2})
        for (const TDlgCase& c : cases) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(lang);
            Lang = lang;
            // The dialog is built anew for each language, after Lang is set, so no text of the
            // language before remains.
            std::unique_ptr<QDialog> dlg = c.Make(Ctx);
            dlg->setProperty("ObjType", 16);
            dlg->show();
            if (lang == 0) {
                RenderDlg(*dlg, QString::fromLatin1(c.Name) + QStringLiteral("-cht"));
            } else {
                // Laid out as the render lays it out.
                QCoreApplication::processEvents();
                // The layout is brought up to date and the dialog fitted to it before measuring.
                // Otherwise the widths could be those from before the texts were laid out.
                dlg->layout()->activate();
                dlg->adjustSize();
            }
            // The names are joined and compared with an empty string, so a failure prints which
            // widgets are too narrow.
            EXPECT_EQ(CutTexts(*dlg).join(u' '), "");
        }
}

}
