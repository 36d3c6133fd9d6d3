/*
 * Lays out a grid of copies of a page's one selected object and runs the dialog that asks for the
 * grid. THmPage's menu command opens the dialog, Settings turns its controls into a TSet, and OK
 * hands that to TMultiCopy::Run. Run pastes one copy per grid cell through the page's own
 * clipboard commands, shifts it into place, and lets StepObjAddr count its device references on by
 * the distance AddrStep gives. The page's paste flags and notes are set around that loop and taken
 * back after it, so the loop must end through the code below it.
 */
#include "pages/TFrmMultiCopy.h"

#include "KivObj/KivObj.h"
#include "appui/TLangHost.h"
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TObjRefs.h"
#include "pages/TPageCanvas.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmMultiCopy* FrmMultiCopy = nullptr;

// ---- The copies ------------------------------------------------------------------------

int TMultiCopy::AddrStep(int i, int j, int H, int V, int order)
{
    // Numbers the cells without gaps, the source at (0, 0) being 0. With H = 3 and V = 2, cell (1,
    // 1) is 1 + 1 * 3 = 4 along the rows and 1 + 1 * 2 = 3 down the columns.
    return order == 0 ? i + j * H : j + i * V;
}

bool TMultiCopy::CountsAddr(TKivObjType t)
{
    // Decides the dialog's check box alone. Run goes by TSet::Addr, and StepObjAddr has its own
    // list of types.
    return t != 1 && t != 19 && t != 7 && t != 5;
}

void TMultiCopy::StepObjAddr(TKivObj& o, int n, const TDeviceInfo& dev)
{
    enum { Bit = 0, Word = 1 };
    const int t = o.ObjType;
    // Kind, value length and references are read once, before a step changes the object.
    const int own = TObjRefs::FirstKind(o);
    const int valLen = TObjRefs::ValLen(o);
    const std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(o);
    // Only references that hold an address are counted on.
    auto step = [&](const TObjRefs::TRef& r, int kind) {
        // An absent reference, or one whose address is -1, is left as it is, text included.
        if (!r.Exists() || *r.Addr == -1)
            return;
        const bool mem = r.Mem && *r.Mem, name = r.Name && *r.Name;
        int bit = r.Bit ? *r.Bit : 0;
        // The device gives the next address one at a time, so n steps take n calls. The bit number
        // is held in an int across them and narrowed back afterwards.
        for (int k = 0; k < n; ++k)
            *r.Addr = dev.NextDevAddr(*r.Addr, kind, mem, name, bit, valLen);
        if (r.Bit)
            *r.Bit = quint8(bit);
        *r.Txt = dev.StoredAddrTxt(*r.Addr, kind, mem, name, bit, valLen);
    };
    // Which references a type has, and whether each counts as word or bit, is settled here. A type
    // without a case keeps its addresses.
    switch (t) {
    case 2: case 22: case 4: case 8: case 9: case 14: case 15: case 16:
        step(refs[0], Word);
        break;
    case 3:
        step(refs[0], Bit);
        break;
    case 6: case 12: case 18:
        step(refs[0], own);
        break;
    case 13:
        // The first reference of this type is counted only for a button whose BtnKind is not 0xFF.
        // The other two are tried regardless, and step passes over those not set.
        if (auto* b = dynamic_cast<TKivBtnBase*>(&o); b && b->BtnKind != 0xFF)
            step(refs[0], own);
        step(refs[1], own);
        step(refs[2], Bit);
        break;
    case 20: case 23:
        step(refs[0], Word);
        step(refs[1], Word);
        step(refs[2], Bit);
        break;
    default:
        break;
    }
}

int TMultiCopy::Run(THmPage& page, const TSet& s)
{
    if (!page.ObjList || page.SelList.size() != 1 || !page.CurObj)
        return 0;
    // Zero or negative counts become 1. A 1 by 1 grid is the source alone, so nothing is done.
    const int H = std::max(s.H, 1), V = std::max(s.V, 1);
    if (H * V <= 1)
        return 0;
    const TPageEnv env = page.ProjectEnv();
    // Every paste reads through the record reader: held loaded for the whole run, the
    // library is not mapped and unmapped again for each copy.
    TRecReader reader(env.PrjVersion);
    if (!reader.Load())
        return 0;  // no paste could read a copy
    // The step is kept only when a copy was made.
    QByteArray before = page.UndoSnapshot();
    // Must run while the source is still the selection: after each paste SelList holds the pasted
    // copy instead. One copy here serves every paste of the run.
    page.PopCopyClick(&page);
    TKivObj* source = page.CurObj;
    const QSize client = page.ClientSize();
    int made = 0;
    // Each paste checks that the image has room for it, storing the whole page to measure
    // it. Where the image has room for every copy twice over, one check stands for them all.
    TPageHost* host = page.Host();
    const qint64 room = host ? host->ImageRoom() : -1;
    // With records of size 100 and a 3 by 2 grid, five copies are due and the room must be at
    // least 2 * 100 * 5 = 1000. Without a host room is -1, and every paste makes its own check.
    page.RoomChecked = room >= 0 && room >= 2 * qint64(page.SelectionRecords().size()) * (H * V - 1);
    page.MultiCopying = true;
    page.BeginPasteNote();
    for (int i = 0; i < H; ++i) {
        for (int j = 0; j < V; ++j) {
            if (i == 0 && j == 0)
                continue;
            // A refused paste makes no copy: nothing more is laid out. The paste that
            // reached the object limit gave its message; no paste is tried past it.
            if ((made > 0 && page.PasteForbidden) || page.PasteObjs() == 0 || page.SelList.empty()) {
                // Ends the outer loop too. A return here would leave MultiCopying and RoomChecked
                // set and skip the undo step and the reselection.
                i = H;
                break;
            }
            TKivObj* c = page.SelList.front();
            // The gap is in panel pixels, so grid width and zoom bring it to screen pixels. Gap 2,
            // grid width 1, zoom 2 and width 40 make a pitch of 44: column 2 moves 88 to the
            // right.
            c->Left += i * (s.GapH * env.GridW() * page.Zoom + c->Width);
            c->Top += j * (s.GapV * env.GridH() * page.Zoom + c->Height);
            const QPoint laid(c->Left, c->Top);
            // In a page 640 wide, a copy 40 wide at 620 is pulled back to 600. All further columns
            // past the edge end at that same place, one over another.
            if (c->Left + c->Width >= client.width())
                c->Left = client.width() - c->Width;
            if (c->Top + c->Height >= client.height())
                c->Top = client.height() - c->Height;
            // A copy that would lie past the page's edge lies at it.
            if (QPoint(c->Left, c->Top) != laid)
                page.NotePasteMoved(*c);
            c->SetSelected(false);
            c->RecordSelRgn();
            // The distance is taken from the source, not from the copy before, because each paste
            // starts from the same copied object. Without a device the copies keep the source's
            // addresses.
            if (s.Addr && env.Dev)
                StepObjAddr(*c, AddrStep(i, j, H, V, s.Order), *env.Dev);
            c->Invalidate();
            ++made;
        }
    }
    page.MultiCopying = false;
    page.RoomChecked = false;
    page.TellPasteNote();
    // The snapshot dates from before the first paste, so one undo takes back the whole run.
    if (made > 0)
        page.AppendUndo(std::move(before));
    // The last paste's selection must lose its marks before SelList is replaced by the source
    // below.
    for (TKivObj* o : page.SelList)
        o->SetSelected(false);
    page.CurObj = source;
    source->SetSelected(true);
    source->RecordSelRgn();
    source->Invalidate();
    page.SelList = {source};
    page.Canvas()->update();
    if (host)
        host->EditMenuRefresh(page);
    return made;
}

// ---- The dialog ------------------------------------------------------------------------

// Owned by the page's top window, not the page: a form inside a page window's frame keeps
// the caption it has, and this one takes the language file's.
TFrmMultiCopy::TFrmMultiCopy(THmPage* page)
    : QDialog(page ? page->window() : nullptr)
    , FPage(page)
{
    setObjectName(QStringLiteral("FrmMultiCopy"));
    setWindowTitle(QStringLiteral("Multiple Copy"));
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Pairs an edit with its up-down. Typed text reaches the up-down when editing finishes, and
    // text that is no number arrives as 0. Settings reads the up-downs, never the edits.
    auto counter = [this, grid](int row, const char* name, const char* udName, int min, int value) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(50);
        auto* ud = new TUpDown(this);
        ud->setObjectName(QString::fromLatin1(udName));
        ud->SetAssociate(edit);
        ud->SetRange(min, 50);
        ud->SetPosition(value);
        connect(edit, &QLineEdit::editingFinished, ud, [edit, ud] { ud->SetPosition(edit->text().toInt()); });
        grid->addWidget(edit, row, 1);
        grid->addWidget(ud, row, 2);
        return std::pair{edit, ud};
    };
    auto label = [this, grid](int row, const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, 0);
    };
    ChkboxHdir = new QCheckBox(QStringLiteral("Columns"), this);
    ChkboxHdir->setObjectName(QStringLiteral("ChkboxHdir"));
    grid->addWidget(ChkboxHdir, 0, 0);
    // Counts start at 1 because the source's own column and row are included; the gaps below may
    // be 0.
    std::tie(EditH, UD_DirH) = counter(0, "EditH", "UD_DirH", 1, 2);
    ChkboxVdir = new QCheckBox(QStringLiteral("Rows"), this);
    ChkboxVdir->setObjectName(QStringLiteral("ChkboxVdir"));
    grid->addWidget(ChkboxVdir, 1, 0);
    std::tie(EditV, UD_DirV) = counter(1, "EditV", "UD_DirV", 1, 2);
    label(2, "LblDisH", "Horizontal gap (pixels)");
    std::tie(EdtDisH, UD_DisH) = counter(2, "EdtDisH", "UD_DisH", 0, 2);
    label(3, "LblDisV", "Vertical gap (pixels)");
    std::tie(EdtDisV, UD_DisV) = counter(3, "EdtDisV", "UD_DisV", 0, 2);
    box->addLayout(grid);
    ChkboxHdir->setChecked(true);
    ChkboxVdir->setChecked(true);

    ChkBoxInsAddr = new QCheckBox(QStringLiteral("Count device addresses up"), this);
    ChkBoxInsAddr->setObjectName(QStringLiteral("ChkBoxInsAddr"));
    ChkBoxInsAddr->setChecked(true);
    box->addWidget(ChkBoxInsAddr);
    RdoGpInsAddr = new QGroupBox(QStringLiteral("Address order"), this);
    RdoGpInsAddr->setObjectName(QStringLiteral("RdoGpInsAddr"));
    RdoGpInsAddr->setProperty("RadioGroup", true);
    auto* rg = new QVBoxLayout(RdoGpInsAddr);
    RdoHorz = new QRadioButton(QStringLiteral("Horizontal"), RdoGpInsAddr);
    RdoVert = new QRadioButton(QStringLiteral("Vertical"), RdoGpInsAddr);
    RdoHorz->setChecked(true);
    rg->addWidget(RdoHorz);
    rg->addWidget(RdoVert);
    box->addWidget(RdoGpInsAddr);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);

    // The clicked signal comes from the user, not from setChecked, so code that sets a box must
    // call its handler itself, as FormShow does.
    connect(ChkboxHdir, &QCheckBox::clicked, this, [this] { ChkboxHdirClick(ChkboxHdir); });
    connect(ChkboxVdir, &QCheckBox::clicked, this, [this] { ChkboxVdirClick(ChkboxVdir); });
    connect(ChkBoxInsAddr, &QCheckBox::clicked, this, [this] { ChkBoxInsAddrClick(ChkBoxInsAddr); });
    connect(ok, &QPushButton::clicked, this, [this, ok] { BtnOKClick(ok); });
    connect(cancel, &QPushButton::clicked, this, [this, cancel] { BtnCancelClick(cancel); });
    FrmMultiCopy = this;
}

TFrmMultiCopy::~TFrmMultiCopy()
{
    // A dialog created later may have taken the pointer over; it is then left alone.
    if (FrmMultiCopy == this)
        FrmMultiCopy = nullptr;
}

void TFrmMultiCopy::showEvent(QShowEvent* event)
{
    // Texts and enabled states are set before the base class handles the show.
    FormShow(this);
    QDialog::showEvent(event);
}

void TFrmMultiCopy::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    const TKivObj* cur = FPage ? FPage->CurObj : nullptr;
    // Without a page or a current object, counting is offered. Each show sets the box anew,
    // dropping an earlier choice.
    const bool counts = !cur || TMultiCopy::CountsAddr(cur->ObjType);
    ChkBoxInsAddr->setChecked(counts);
    ChkBoxInsAddr->setEnabled(counts);
    ChkBoxInsAddrClick(ChkBoxInsAddr);
}

void TFrmMultiCopy::ChkboxHdirClick(QObject*)
{
    const bool on = ChkboxHdir->isChecked();
    EditH->setEnabled(on);
    UD_DirH->setEnabled(on);
}

void TFrmMultiCopy::ChkboxVdirClick(QObject*)
{
    const bool on = ChkboxVdir->isChecked();
    EditV->setEnabled(on);
    UD_DirV->setEnabled(on);
}

void TFrmMultiCopy::ChkBoxInsAddrClick(QObject*)
{
    RdoGpInsAddr->setEnabled(ChkBoxInsAddr->isChecked());
}

TMultiCopy::TSet TFrmMultiCopy::Settings() const
{
    TMultiCopy::TSet s;
    // A cleared direction counts as 1 whatever its disabled up-down still holds: Columns cleared
    // at 5 gives H = 1.
    s.H = ChkboxHdir->isChecked() ? UD_DirH->Position() : 1;
    s.V = ChkboxVdir->isChecked() ? UD_DirV->Position() : 1;
    s.GapH = UD_DisH->Position();
    s.GapV = UD_DisV->Position();
    s.Addr = ChkBoxInsAddr->isChecked();
    s.Order = RdoVert->isChecked() ? 1 : 0;
    return s;
}

void TFrmMultiCopy::BtnOKClick(QObject*)
{
    // Nothing is copied if another page has become the active one. The dialog closes with OK
    // either way, even when Run made no copy.
    if (FPage && HmPage == FPage)
        TMultiCopy::Run(*FPage, Settings());
    accept();
}

void TFrmMultiCopy::BtnCancelClick(QObject*)
{
    reject();
}

// ---- The page's command ------------------------------------------------------------------

void THmPage::MmMultiCopyClick(QObject*)
{
    if (TransferGuard() || SelList.size() != 1)
        return;
    // The user-menu pages are not edited this way.
    if (IsImagePage() && H().EditMode() != 1)
        return;
    // The dialog lives on the stack, so FrmMultiCopy is set for just the time it runs.
    TFrmMultiCopy dlg(this);
    UiSeams::ExecDialog(dlg);
}
