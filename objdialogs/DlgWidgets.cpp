#include "objdialogs/DlgWidgets.h"

#include "KivObj/TLampRes.h"
#include "appui/TCtlBinder.h"
#include "appui/TCtlState.h"
#include "appui/TextFit.h"
#include "pickers/TDevRefDlg.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TDlgOper.h"
#include "objdialogs/TFrmGridTable.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "platform/ui/UiSeams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPicture>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QtMath>
#include <optional>
#include <vector>

namespace DlgWidgets {

namespace {
bool KeptHints = true;
bool KeptListMeasure = true;
bool LeanGroups = true;

// What a one-line label's size hints follow: its text, font and frame, and how it places
// the text.
struct THintKey {
    QString Text;
    QFont Font;
    int Dpi, Indent, Margin, FrameStyle, FrameWidth, LineWidth, MidLineWidth;
    int Align, Direction, Format;
    bool Buddy;
    QMargins Contents;
    QSize Min, Max;
    const QStyle* Style;

    bool operator==(const THintKey& o) const
    {
        return Text == o.Text && Font == o.Font && Dpi == o.Dpi && Indent == o.Indent && Margin == o.Margin
            && FrameStyle == o.FrameStyle && FrameWidth == o.FrameWidth && LineWidth == o.LineWidth
            && MidLineWidth == o.MidLineWidth && Align == o.Align && Direction == o.Direction && Format == o.Format
            && Buddy == o.Buddy && Contents == o.Contents && Min == o.Min && Max == o.Max && Style == o.Style;
    }
};

size_t qHash(const THintKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Text, k.Font, k.Dpi, k.Align, k.FrameWidth, k.Margin, k.Indent);
}

// A label of a setting dialog: the toolkit lays its text out three times to learn its
// size, and again for every new window that shows the same text. A plain one-line label
// takes the hints the toolkit gave a label alike once (the first one pays).
class TKeptHintLabel : public QLabel {
public:
    explicit TKeptHintLabel(QWidget* parent) : QLabel(parent) {}

    QSize sizeHint() const override { return Hints().second; }
    QSize minimumSizeHint() const override { return Hints().first; }

private:
    // minimumSizeHint, sizeHint
    using THints = std::pair<QSize, QSize>;

    THints Own() const { return {QLabel::minimumSizeHint(), QLabel::sizeHint()}; }

    bool Keepable() const
    {
        // A rich, wrapped, selectable or empty text, or a picture, is sized by the toolkit alone.
        const Qt::TextFormat f = textFormat();
        return KeptHints && !text().isEmpty() && !wordWrap() && pixmap().isNull() && !movie()
            && picture().isNull()
            && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
            && (f == Qt::PlainText || (f == Qt::AutoText && !Qt::mightBeRichText(text())));
    }

    THints Hints() const
    {
        ensurePolished();
        if (!Keepable())
            return Own();
        static QHash<THintKey, THints> kept;
        const THintKey key{text(), font(), logicalDpiY(), indent(), margin(), frameStyle(), frameWidth(),
                           lineWidth(), midLineWidth(), int(alignment()), int(layoutDirection()), int(textFormat()),
                           buddy() != nullptr, contentsMargins(), minimumSize(), maximumSize(), style()};
        auto it = kept.constFind(key);
        if (it == kept.cend()) {
            // Labels that show changing values would add without end.
            if (kept.size() >= 4096)
                kept.clear();
            it = kept.insert(key, Own());
        }
        return *it;
    }
};
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* w = new TKeptHintLabel(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

void KeepLabelHints(bool on) { KeptHints = on; }

namespace {
// What the size hint of a push button, check box or radio button follows: its class, its
// text, font and style, and the style option it measures with (state, features such as a
// menu, icon).
struct TButtonHintKey {
    const QMetaObject* Class;
    QString Text;
    QFont Font;
    int Dpi, State, Direction, Features;
    qint64 Icon;
    QSize IconSize;
    bool InButtonBox;
    const QStyle* Style;

    bool operator==(const TButtonHintKey& o) const
    {
        return Class == o.Class && Text == o.Text && Font == o.Font && Dpi == o.Dpi && State == o.State
            && Direction == o.Direction && Features == o.Features && Icon == o.Icon && IconSize == o.IconSize
            && InButtonBox == o.InButtonBox && Style == o.Style;
    }
};

size_t qHash(const TButtonHintKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Text, k.Font, k.State, k.Features, k.Dpi);
}

bool KeptButtonHints = true;

// A button of a setting dialog: the toolkit lays its text out to learn its size, for every
// new window that shows the same text. It takes the hint the toolkit gave a button alike
// once (the first one pays). Its minimum is its hint, as the toolkit's buttons have it.
template <class TButton>
class TKeptHintButton : public TButton {
public:
    using TButton::TButton;

    QSize sizeHint() const override
    {
        if (!KeptButtonHints)
            return TButton::sizeHint();
        this->ensurePolished();
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        const TButtonHintKey key{&TButton::staticMetaObject,
                                 opt.text,
                                 this->font(),
                                 this->logicalDpiY(),
                                 int(opt.state),
                                 int(opt.direction),
                                 int(opt.features),
                                 opt.icon.cacheKey(),
                                 opt.iconSize,
                                 qobject_cast<const QDialogButtonBox*>(this->parentWidget()) != nullptr,
                                 this->style()};
        static QHash<TButtonHintKey, QSize> kept;
        auto it = kept.constFind(key);
        if (it == kept.cend()) {
            // Buttons that show changing texts would add without end.
            if (kept.size() >= 4096)
                kept.clear();
            it = kept.insert(key, TButton::sizeHint());
        }
        return *it;
    }
};
}

void KeepButtonHints(bool on) { KeptButtonHints = on; }

void KeepListMeasureAtShow(bool on) { KeptListMeasure = on; }

namespace {
// A list as wide as its longest entry, as the toolkit's "adjust to contents" lists are, but
// without their drop-down view: those build the view for every change of their entries and
// resize themselves a moment later, past their layout. This one only asks its layout again.
class TFitBox : public QComboBox {
public:
    explicit TFitBox(QWidget* parent) : QComboBox(parent)
    {
        const QAbstractItemModel* m = model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m, signal, this, [this] { Changed(); });
        connect(m, &QAbstractItemModel::dataChanged, this, [this] { Changed(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { Changed(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { Changed(); });
    }

    QSize sizeHint() const override { return Hint(false); }
    QSize minimumSizeHint() const override { return Hint(true); }

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            FWidths.reset();
        QComboBox::changeEvent(e);
    }
    // The toolkit's list forgets its own measure at its first show and has its window laid
    // out again; this list's measure is its own and holds across the show.
    void showEvent(QShowEvent* e) override
    {
        if (KeptListMeasure)
            QWidget::showEvent(e);
        else
            QComboBox::showEvent(e);
    }

private:
    struct TWidths {
        int Text = 0;  // the widest entry without an icon
        int IconText = -1;  // the widest with one, -1 without such entries
    };

    void Changed()
    {
        FWidths.reset();
        updateGeometry();
    }

    const TWidths& Widths() const
    {
        if (!FWidths) {
            const QFontMetrics fm = fontMetrics();
            const TextFit::TMeasure measure(fm, font());
            TWidths w;
            for (int i = 0; i < count(); ++i) {
                const int text = measure.BoundWidth(itemText(i));
                if (itemIcon(i).isNull())
                    w.Text = qMax(w.Text, text);
                else
                    w.IconText = qMax(w.IconText, text);
            }
            if (count() == 0)
                w.Text = 7 * fm.horizontalAdvance(QLatin1Char('x'));
            FWidths = w;
        }
        return *FWidths;
    }

    // The toolkit's own measure of a list sized to its contents.
    QSize Hint(bool minimum) const
    {
        const QFontMetrics fm = fontMetrics();
        const TWidths& w = Widths();
        const int icon = iconSize().width() + 4;
        const bool hasIcon = w.IconText >= 0;
        QSize sh(0, qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
        if (!minimum || minimumContentsLength() == 0)
            sh.setWidth(qMax(w.Text, hasIcon ? w.IconText + icon : 0));
        if (minimumContentsLength() > 0)
            sh.setWidth(qMax(sh.width(), minimumContentsLength() * fm.horizontalAdvance(QLatin1Char('X'))
                                             + (hasIcon ? icon : 0)));
        if (hasIcon)
            sh.setHeight(qMax(sh.height(), iconSize().height() + 2));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
    }

    mutable std::optional<TWidths> FWidths;
};
}

QComboBox* Box(QWidget* parent, const char* name, int count)
{
    auto* w = new TFitBox(parent);
    w->setObjectName(QLatin1String(name));
    // In one step: the list hears of its entries once, not once each.
    if (count > 0)
        w->addItems(QStringList(count, QString()));
    return w;
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* w = new QLineEdit(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* w = new TKeptHintButton<QPushButton>(QString::fromUtf8(text), parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QCheckBox* Check(QWidget* parent, const char* name)
{
    auto* w = new TKeptHintButton<QCheckBox>(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QRadioButton* RadioButton(QWidget* parent, const char* name)
{
    auto* r = new TKeptHintButton<QRadioButton>(parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QWidget* RadioRow(QWidget* parent, std::initializer_list<std::pair<QRadioButton**, const char*>> radios)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [button, name] : radios) {
        *button = RadioButton(w, name);
        row->addWidget(*button);
    }
    row->addStretch(1);
    return w;
}

QWidget* ModeRow(QWidget* parent, QRadioButton*& bit, QRadioButton*& val, QRadioButton*& lsb)
{
    return RadioRow(parent, {{&bit, "Bit_Rdo"}, {&val, "Val_Rdo"}, {&lsb, "Lsb_Rdo"}});
}

QWidget* CountRow(QWidget* parent, QLineEdit*& edit, QWidget*& upDown, QToolButton*& up, QToolButton*& down)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    edit = Edit(w, "RgNum_Txt");
    upDown = new QWidget(w);
    upDown->setObjectName(QStringLiteral("RgNum_UD"));
    auto* arrows = new QHBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    up = new QToolButton(upDown);
    up->setObjectName(QStringLiteral("RgNum_Up"));
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(upDown);
    down->setObjectName(QStringLiteral("RgNum_Dn"));
    down->setArrowType(Qt::DownArrow);
    arrows->addWidget(up);
    arrows->addWidget(down);
    row->addWidget(edit, 1);
    row->addWidget(upDown);
    return w;
}

namespace {
// The toolkit's group box builds its style option for every event it gets (each child
// added and polished, its polish, show, moves and layout requests), but only its shortcut,
// hover and key handling reads it: these events go past it, to the handling it would pass
// them on to.
class TLeanGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
        case QEvent::ChildRemoved:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::Show:
        case QEvent::ShowToParent:
        case QEvent::Hide:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::UpdateLater:
        case QEvent::ContentsRectChange:
        case QEvent::DynamicPropertyChange:
            if (LeanGroups)
                return QWidget::event(e);
            break;
        default:
            break;
        }
        return QGroupBox::event(e);
    }
};
}

QGroupBox* GroupBox(QWidget* parent, const char* name)
{
    auto* g = new TLeanGroupBox(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

void LeanGroupEvents(bool on) { LeanGroups = on; }

QGroupBox* RadioGroup(QWidget* parent, const char* name, int count)
{
    auto* g = GroupBox(parent, name);
    g->setProperty("RadioGroup", true);
    auto* box = new QVBoxLayout(g);
    for (int i = 0; i < count; ++i)
        box->addWidget(new TKeptHintButton<QRadioButton>(g));
    return g;
}

QGroupBox* AddrGroup(QWidget* parent, const char* name, QLineEdit*& edit, const char* editName, QPushButton*& ref,
                     const char* refName)
{
    auto* g = GroupBox(parent, name);
    auto* row = new QHBoxLayout(g);
    edit = Edit(g, editName);
    ref = Button(g, refName, "...");
    ref->setFixedWidth(48);
    row->addWidget(edit, 1);
    row->addWidget(ref);
    return g;
}

void AddRows(QGridLayout* grid, std::initializer_list<std::pair<QWidget*, QWidget*>> rows)
{
    int row = grid->rowCount();
    // An empty grid reports one row.
    if (grid->count() == 0)
        row = 0;
    for (const auto& [label, control] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    }
}

QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, const char* okName, QPushButton*& cancel,
                         const char* cancelName)
{
    auto* row = new QHBoxLayout;
    ok = Button(parent, okName);
    ok->setDefault(true);
    cancel = Button(parent, cancelName);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QGroupBox* PictureGroup(QWidget* parent, QLabel*& labPic, QLabel*& panelPic, QPushButton*& read,
                        QPushButton*& clear)
{
    auto* g = GroupBox(parent, "gbPic");
    auto* grid = new QGridLayout(g);
    labPic = Label(g, "LabPic");
    panelPic = Label(g, "PanelPic");
    panelPic->setAlignment(Qt::AlignCenter);
    panelPic->setMinimumSize(160, 90);
    panelPic->setFrameShape(QFrame::Panel);
    panelPic->setFrameShadow(QFrame::Sunken);
    read = Button(g, "BmpRdBtn");
    clear = Button(g, "BtnBmpClear");
    grid->addWidget(labPic, 0, 0, 1, 2);
    grid->addWidget(panelPic, 1, 0, 1, 2);
    grid->addWidget(read, 2, 0);
    grid->addWidget(clear, 2, 1);
    return g;
}

void ShowPicture(QLabel* panelPic, const QImage& img, const QString& noneText)
{
    if (img.isNull()) {
        panelPic->setPixmap(QPixmap());
        panelPic->setText(noneText);
    } else {
        panelPic->setPixmap(QPixmap::fromImage(img));
    }
}

void LampIcons(QComboBox* box)
{
    box->setIconSize(QSize(TLampRes::Size, TLampRes::Size));
    // The lamp pictures are built in: each icon is made once (and kept past the
    // application's end, when pixmaps may no longer be freed).
    static auto* icons = new std::vector<QIcon>;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemIcon(i).isNull()) {
            if (size_t(i) >= icons->size())
                icons->resize(size_t(i) + 1);
            QIcon& icon = (*icons)[size_t(i)];
            if (icon.isNull())
                icon = QIcon(QPixmap::fromImage(TLampRes::Picture(i)));
            box->setItemIcon(i, icon);
        }
}

void ShowText(const QString& text) { UiSeams::MessageBox(text); }

bool RunOk(const TCtlBinder& binder, const std::function<TDlgMsg()>& ok)
{
    binder.Pull();
    const TDlgMsg m = ok();
    binder.Push();
    if (m.Failed()) {
        ShowText(m.Text);
        return false;
    }
    return true;
}

bool AskFloat(const TDlgContext& ctx)
{
    const QString text = ctx.Msg(380) + QStringLiteral("\n\n") + ctx.Msg(381);
    return UiSeams::MessageBox(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, ctx.Msg(501))
           == QMessageBox::Yes;
}

bool RunDevRef(QWidget* owner, TDevRefLogic& picker) { return TDevRefDlg::Run(owner, picker); }

void PickAddress(QWidget* owner, const TDlgContext& ctx, const TCtlBinder& binder,
                 const std::function<void(TDevRefLogic&)>& preset, const std::function<void(const TDevRefLogic&)>& take,
                 const std::function<void()>& push)
{
    binder.Pull();
    TDevRefLogic picker(PickerEnv(ctx));
    preset(picker);
    if (RunDevRef(owner, picker))
        take(picker);
    if (push)
        push();
    else
        binder.Push();
}

void RunStateTable(TDlgContext& ctx, TFrmGridTableLogic& g, const QString& caption,
                   std::initializer_list<TTableCol> cols)
{
    TFrmGridTable dlg(nullptr, ctx, g);
    dlg.setWindowTitle(caption);
    QTableWidget* t = dlg.StrGridTable;
    t->setColumnCount(int(cols.size()) + 1);
    int c = 1;
    for (const TTableCol& col : cols) {
        t->setHorizontalHeaderItem(c, new QTableWidgetItem(col.Heading));
        t->setColumnWidth(c, col.Width);
        ++c;
    }
    int w = 30;
    for (int i = 0; i < t->columnCount(); ++i)
        w += t->columnWidth(i) + 2;
    t->setFixedSize(w, TFrmGridTableLogic::GridHeight(g.StateCount, t->verticalHeader()->defaultSectionSize()) + 30);
    UiSeams::ExecDialog(dlg);
}

bool RunDlgOper(QWidget* owner, TDlgContext& ctx, TDlgOperLogic& chain)
{
    TDlgOper dlg(owner, ctx, chain);
    return UiSeams::ExecDialog(dlg) == QDialog::Accepted;
}

}
