#include "appui/TLangFile.h"

#include "appui/ShowMsg.h"
#include "appui/TLangTable.h"
#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/UiSeams.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <optional>

#include <sys/stat.h>

namespace {
const QString Native = QStringLiteral("Native");

// Components are matched by their exact class, as a form's designed controls are; a
// derived widget keeps whatever its own code sets.
bool IsClass(const QObject* obj, const char* name)
{
    return qstrcmp(obj->metaObject()->className(), name) == 0;
}

bool IsMdiWindow(const QWidget* form)
{
    return qobject_cast<const QMainWindow*>(form) || qobject_cast<const QMdiSubWindow*>(form)
        || (form->parentWidget() && qobject_cast<const QMdiSubWindow*>(form->parentWidget()));
}

// A flag that code sets on an object with setProperty. Most objects have none; asking
// property() alone first searches the declared properties of every class of the object,
// which cost more than the rest of a form's walk.
bool Flag(const QObject* obj, const char* name)
{
    const QList<QByteArray> names = obj->dynamicPropertyNames();
    return std::any_of(names.cbegin(), names.cend(), [&](const QByteArray& n) { return n == name; })
        && obj->property(name).toBool();
}

// A separate form inside another form's widget tree (a docked tool window, a page window,
// a dialog): it applies its own texts.
bool IsOwnForm(const QObject* obj)
{
    // One walk up the classes rather than one per kind of form.
    for (const QMetaObject* m = obj->metaObject(); m; m = m->superClass())
        if (m == &QDialog::staticMetaObject || m == &QMainWindow::staticMetaObject
            || m == &QDockWidget::staticMetaObject || m == &QMdiSubWindow::staticMetaObject)
            return true;
    return Flag(obj, "KivForm");
}

// A group box holding radio buttons as one choice: its buttons are its items.
bool IsRadioGroup(const QObject* obj)
{
    return qobject_cast<const QGroupBox*>(obj) && Flag(obj, "RadioGroup");
}

QList<QRadioButton*> RadioItems(QObject* group)
{
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// A tool-bar button is an action shown only on tool bars; every other action is a menu item.
bool IsToolButtonAction(const QAction* a)
{
    bool onToolBar = false;
    for (const QObject* o : a->associatedObjects()) {
        if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o))
            return false;
        onToolBar = onToolBar || qobject_cast<const QToolBar*>(o);
    }
    return onToolBar;
}

// Designed components are named like identifiers; Qt's own parts ("qt_...") and parts named
// after their owner ("VhmStaBar.Panels[1]") are filled by code, not by the language file.
bool IsComponentName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name[0].isDigit())
        return false;
    for (const QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')) || ch.unicode() > 127)
            return false;
    return true;
}

template <typename F>
void ForEachComponent(QObject* parent, F&& f)
{
    for (QObject* child : parent->children()) {
        if (IsOwnForm(child))
            continue;
        if (IsComponentName(child->objectName()))
            f(child);
        ForEachComponent(child, f);
    }
}
}

namespace {
// Forms apply their language file each time they show, and a file seldom changes: a parsed
// file is kept by path and used again while the file's status says it is the same file
// (size, times, inode: one call, no read), and the legacy code page a file not in UTF-8 is
// read in is the same. The change time cannot be set back, so a rewrite to the same size
// and modification time is still seen.
struct TStamp {
    qint64 Size = -1;
    qint64 MTime = 0;  // ns
    qint64 CTime = 0;  // ns
    quint64 Ino = 0;
    quint64 Dev = 0;
    bool operator==(const TStamp&) const = default;
};
std::optional<TStamp> StampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return TStamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                  qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, quint64(st.st_ino), quint64(st.st_dev)};
}

struct TParsed {
    TStamp Stamp;
    QByteArray Bytes;
    QString CodePage;
    std::shared_ptr<const IniFile> Ini;
};
struct TParsedFiles {
    QMutex Lock;
    QHash<QString, TParsed> Files;
};
TParsedFiles& Store()
{
    static TParsedFiles store;
    return store;
}
std::atomic<int> DiskReadCount{0};
constexpr qsizetype ParsedLimit = 16;
// Larger than any language file holds.
constexpr qint64 MaxLangFileBytes = 16 * 1024 * 1024;

std::shared_ptr<const IniFile> Parsed(const QString& fileName)
{
    const std::optional<TStamp> stamp = StampOf(fileName);
    const QString codePage = CodePage::LegacyName();
    TParsedFiles& store = Store();
    if (stamp) {
        const QMutexLocker hold(&store.Lock);
        const auto it = store.Files.constFind(fileName);
        if (it != store.Files.cend() && it->Stamp == *stamp && it->CodePage == codePage)
            return it->Ini;
    }
    std::optional<QByteArray> read;
    if (stamp) {
        read = TUserFile::Read(fileName, MaxLangFileBytes);
        ++DiskReadCount;
    }
    if (!read) {
        const QMutexLocker hold(&store.Lock);
        store.Files.remove(fileName);
        return std::make_shared<const IniFile>(fileName);
    }
    const QByteArray& bytes = *read;
    {
        // Touched but not changed: the parse is kept under the new status.
        const QMutexLocker hold(&store.Lock);
        const auto it = store.Files.find(fileName);
        if (it != store.Files.end() && it->Bytes == bytes && it->CodePage == codePage) {
            it->Stamp = *stamp;
            return it->Ini;
        }
    }
    auto ini = std::make_shared<const IniFile>(fileName, bytes);
    const QMutexLocker hold(&store.Lock);
    if (store.Files.size() >= ParsedLimit)
        store.Files.clear();
    store.Files.insert(fileName, TParsed{*stamp, bytes, codePage, ini});
    return ini;
}
}

int TLangFile::DiskReads()
{
    return DiskReadCount.load();
}

// The language index's types: named, not file-local, since a member class of TLangFile holds them.
namespace LangTexts {
// An ASCII name compared without case, as the file's names are.
struct TName {
    QString Name;
    // A look-up passes over other names of its table, most of them as long as its own. The
    // toolkit's comparison without case costs far more than these few units: ASCII units are
    // compared here, lower case; from the first other unit on, the toolkit compares.
    friend bool operator==(const TName& a, const TName& b)
    {
        const qsizetype n = a.Name.size();
        if (n != b.Name.size())
            return false;  // folded unit by unit: names of other lengths never compare equal
        const QChar* x = a.Name.constData();
        const QChar* y = b.Name.constData();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = x[i].unicode(), v = y[i].unicode();
            if (u >= 0x80 || v >= 0x80)
                return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0;
            if ((u >= u'A' && u <= u'Z' ? u + 0x20 : u) != (v >= u'A' && v <= u'Z' ? v + 0x20 : v))
                return false;
        }
        return true;
    }
};
size_t qHash(const TName& n, size_t seed = 0) noexcept
{
    size_t h = seed;
    for (const QChar c : n.Name) {
        const char16_t u = c.unicode();
        h = h * 31 + (u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u);
    }
    return h;
}

// The texts of one component, by the part of their keys after "<form>.<component>".
struct TComponentTexts {
    QString Caption;                  // .Caption
    QString Hint;                     // .Hint
    QHash<int, QString> Items;        // .Items[j]
    QHash<int, QString> Pages;        // .Pages[j].Caption
    QHash<int, QString> Titles;       // .Items[j].Title.Caption, of "<component>Columns"
};
struct TSectionTexts {
    QString Caption;  // the form's own
    QHash<TName, TComponentTexts> Components;
};

// A language's form texts by section and component, made once per parsed file: a form
// then finds each component's texts with one look-up instead of building and finding a key
// per text. It holds the files whose section and key names are all ASCII, which the
// designed names are; any other file's texts are looked up by key.
struct TLangIndex {
    bool Whole = true;
    QHash<TName, TSectionTexts> Sections;
};
}

namespace {
using namespace LangTexts;

bool IsAscii(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// "[N]" followed by tail, N written as the texts' keys write it: the index, else -1.
int Indexed(QStringView s, QStringView tail)
{
    if (!s.startsWith(u'[') || !s.endsWith(tail) || s.size() < tail.size() + 3)
        return -1;
    const QStringView digits = s.mid(1, s.size() - tail.size() - 2);
    if (s[digits.size() + 1] != u']' || (digits.size() > 1 && digits[0] == u'0') || digits.size() > 9)
        return -1;
    int n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

void AddText(TSectionTexts& to, QStringView rest, const QString& value)
{
    if (rest == u"caption") {
        to.Caption = value;
        return;
    }
    const qsizetype dot = rest.indexOf(u'.');
    if (dot <= 0)
        return;
    const QStringView suffix = rest.mid(dot);
    TComponentTexts& c = to.Components[TName{rest.left(dot).toString()}];
    int j = -1;
    if (suffix == u".caption")
        c.Caption = value;
    else if (suffix == u".hint")
        c.Hint = value;
    else if (suffix.startsWith(u".items") && (j = Indexed(suffix.mid(6), u"")) >= 0)
        c.Items.insert(j, value);
    else if (suffix.startsWith(u".items") && (j = Indexed(suffix.mid(6), u".title.caption")) >= 0)
        c.Titles.insert(j, value);
    else if (suffix.startsWith(u".pages") && (j = Indexed(suffix.mid(6), u".caption")) >= 0)
        c.Pages.insert(j, value);
}

std::shared_ptr<const TLangIndex> MakeIndex(const IniFile& ini)
{
    auto index = std::make_shared<TLangIndex>();
    for (const QString& section : ini.ReadSections()) {
        const QStringList keys = ini.ReadSection(section);
        if (!IsAscii(section) || !std::all_of(keys.cbegin(), keys.cend(), IsAscii)) {
            index->Whole = false;
            continue;
        }
        const QString prefix = section.toLower() + QLatin1Char('.');
        TSectionTexts& texts = index->Sections[TName{section}];
        for (const QString& key : keys) {
            const QString folded = key.toLower();
            if (folded.startsWith(prefix))
                AddText(texts, QStringView(folded).mid(prefix.size()), ini.ReadString(section, key, QString()));
        }
    }
    return index;
}

// The index of a parsed file, made at its first use.
std::shared_ptr<const TLangIndex> IndexOf(const std::shared_ptr<const IniFile>& ini)
{
    struct TMade {
        std::weak_ptr<const IniFile> Ini;
        std::shared_ptr<const TLangIndex> Index;
    };
    static QMutex lock;
    static QHash<const IniFile*, TMade> made;
    {
        const QMutexLocker hold(&lock);
        const auto it = made.constFind(ini.get());
        if (it != made.cend() && it->Ini.lock() == ini)
            return it->Index;
    }
    auto index = MakeIndex(*ini);
    const QMutexLocker hold(&lock);
    if (made.size() >= ParsedLimit)
        made.clear();
    made.insert(ini.get(), TMade{ini, index});
    return index;
}
}

// The texts of one form: from the language's index, or by key where the index does not
// hold the form's section.
class TLangFile::TFormTexts {
    using TSectionTexts = LangTexts::TSectionTexts;
    using TComponentTexts = LangTexts::TComponentTexts;
    using TName = LangTexts::TName;

public:
    TFormTexts(const TLangFile& file, const QString& section) : FFile(file), FSection(section)
    {
        if (TLangFile::ByKeys || !IsAscii(section))
            return;
        FIndex = IndexOf(file.FIni);
        const auto it = FIndex->Sections.constFind(TName{section});
        if (it != FIndex->Sections.cend())
            FTexts = &*it;
        else if (FIndex->Whole)
            FTexts = &Empty();
    }

    QString FormCaption() const
    {
        return FTexts ? FTexts->Caption : FFile.Text(FSection, FSection + QStringLiteral(".Caption"));
    }

    // One component's texts; the names of components are ASCII.
    class TComponent {
    public:
        TComponent(const TFormTexts& form, const QObject* obj) : FForm(form), FObj(obj)
        {
            if (form.FTexts) {
                const auto it = form.FTexts->Components.constFind(TName{obj->objectName()});
                FTexts = it == form.FTexts->Components.cend() ? &EmptyComponent() : &*it;
            }
        }
        QString Caption() const { return FTexts ? FTexts->Caption : ByKey(QStringLiteral(".Caption")); }
        QString Hint() const { return FTexts ? FTexts->Hint : ByKey(QStringLiteral(".Hint")); }
        QString Item(int j) const { return FTexts ? FTexts->Items.value(j) : ByKey(QStringLiteral(".Items[%1]").arg(j)); }
        QString Page(int j) const
        {
            return FTexts ? FTexts->Pages.value(j) : ByKey(QStringLiteral(".Pages[%1].Caption").arg(j));
        }
        QString ColumnTitle(int j) const
        {
            if (!FForm.FTexts)
                return ByKey(QStringLiteral("Columns.Items[%1].Title.Caption").arg(j));
            const auto it = FForm.FTexts->Components.constFind(TName{FObj->objectName() + QStringLiteral("Columns")});
            return it == FForm.FTexts->Components.cend() ? QString() : it->Titles.value(j);
        }

    private:
        QString ByKey(const QString& suffix) const
        {
            return FForm.FFile.Text(FForm.FSection, FForm.FSection + QLatin1Char('.') + FObj->objectName() + suffix);
        }
        const TFormTexts& FForm;
        const QObject* FObj;
        const TComponentTexts* FTexts = nullptr;
    };

private:
    static const TSectionTexts& Empty()
    {
        static const TSectionTexts none;
        return none;
    }
    static const TComponentTexts& EmptyComponent()
    {
        static const TComponentTexts none;
        return none;
    }
    const TLangFile& FFile;
    const QString& FSection;
    std::shared_ptr<const LangTexts::TLangIndex> FIndex;
    const TSectionTexts* FTexts = nullptr;  // null: by key
};

TLangFile::TLangFile(const QString& fileName) : FIni(Parsed(fileName)) {}

TLangFile TLangFile::ForIndex(int langIndex)
{
    return TLangFile(AppFolders::DataFile(TLangTable::LanFileName(langIndex)));
}

QString TLangFile::Text(const QString& section, const QString& key) const
{
    return FIni->ReadString(section, key, QString());
}

QFont TLangFile::NativeFont(const QFont& base) const
{
    QFont font = base;
    font.setFamily(FIni->ReadString(Native, QStringLiteral("FontName"), QStringLiteral("Times New Roman")));
    // A size that is not a whole number falls back to the default rather than failing the form.
    bool ok = false;
    int size = FIni->ReadString(Native, QStringLiteral("FontSize"), QStringLiteral("10")).toInt(&ok);
    if (!ok || size < 1 || size > 72)
        size = 10;
    font.setPointSize(size);
    return font;
}

QString TLangFile::EngName() const
{
    return FIni->ReadString(Native, QStringLiteral("EngName"), QStringLiteral("English"));
}

QString TLangFile::PlainCaption(const QString& caption)
{
    static const QRegularExpression key(QStringLiteral("\\s*\\(&[^&]\\)"));
    QString c = caption;
    c.remove(key);
    QString out;
    out.reserve(c.size());
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c[i] == u'&' && i + 1 < c.size())
            ++i;  // "&&" is one "&"; a single "&" marks the key
        out += c[i];
    }
    return out;
}

QString TLangFile::SectionName(const QWidget* form)
{
    QString name = form->objectName();
    if (name.isEmpty() || !name.back().isDigit())
        return name;
    if (IsMdiWindow(form)) {
        name.chop(2);
        return name;
    }
    return name.section(QLatin1Char('_'), 0, 0);
}

QStringList TLangFile::LanguageFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("Data*.lan")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool TLangFile::ApplyTo(QWidget* form, QWidget* mainWindow) const
{
    if (mainWindow)
        mainWindow->setFont(NativeFont(mainWindow->font()));
    if (!Exists())
        return false;
    const QString section = SectionName(form);
    const TFormTexts texts(*this, section);
    if (!IsMdiWindow(form)) {
        if (mainWindow && mainWindow != form)
            form->setFont(mainWindow->font());
        form->setWindowTitle(texts.FormCaption());
    }
    ForEachComponent(form, [&](QObject* obj) { ApplyToComponent(obj, texts); });
    return true;
}

bool TLangFile::ApplyToPart(QWidget* form, QWidget* part) const
{
    if (!Exists())
        return false;
    const TFormTexts texts(*this, SectionName(form));
    if (IsComponentName(part->objectName()))
        ApplyToComponent(part, texts);
    ForEachComponent(part, [&](QObject* obj) { ApplyToComponent(obj, texts); });
    return true;
}

void TLangFile::ApplyToComponent(QObject* obj, const TFormTexts& texts) const
{
    const TFormTexts::TComponent own(texts, obj);
    const char* const cls = obj->metaObject()->className();
    auto is = [cls](const char* name) { return qstrcmp(cls, name) == 0; };

    if (auto* a = qobject_cast<QAction*>(obj); a && is("QAction")) {
        if (IsToolButtonAction(a))
            a->setToolTip(own.Hint());
        else
            a->setText(own.Caption());
    } else if (is("QToolButton")) {
        static_cast<QToolButton*>(obj)->setToolTip(own.Hint());
    } else if (is("QMenu")) {
        static_cast<QMenu*>(obj)->setTitle(own.Caption());
    } else if (is("QLabel")) {
        static_cast<QLabel*>(obj)->setText(own.Caption());
    } else if (is("QCheckBox")) {
        auto* c = static_cast<QCheckBox*>(obj);
        c->setText(own.Caption());
        c->setToolTip(own.Hint());
    } else if (is("QPushButton")) {
        static_cast<QPushButton*>(obj)->setText(own.Caption());
    } else if (is("QRadioButton")) {
        if (!(obj->parent() && IsRadioGroup(obj->parent())))
            static_cast<QRadioButton*>(obj)->setText(own.Caption());
    } else if (is("QGroupBox")) {
        static_cast<QGroupBox*>(obj)->setTitle(own.Caption());
        if (IsRadioGroup(obj)) {
            const auto items = RadioItems(obj);
            for (int j = 0; j < items.size(); ++j)
                items[j]->setText(own.Item(j));
        }
    } else if (is("QToolBar")) {
        static_cast<QToolBar*>(obj)->setWindowTitle(own.Caption());
    } else if (is("QComboBox")) {
        auto* c = static_cast<QComboBox*>(obj);
        for (int j = 0; j < c->count(); ++j)
            c->setItemText(j, own.Item(j));
    } else if (is("QTabWidget")) {
        auto* t = static_cast<QTabWidget*>(obj);
        for (int j = 0; j < t->count(); ++j)
            t->setTabText(j, own.Page(j));
    } else if (is("QTableView")) {
        if (QAbstractItemModel* m = static_cast<QTableView*>(obj)->model())
            for (int j = 0; j < m->columnCount(); ++j)
                m->setHeaderData(j, Qt::Horizontal, own.ColumnTitle(j));
    }
}

QString TLangFile::FormTexts(QWidget* form)
{
    const QString name = form->objectName();
    QString out = name + QStringLiteral(".Caption=") + form->windowTitle() + QLatin1Char('\n');
    ForEachComponent(form, [&](QObject* obj) {
        const QString key = name + QLatin1Char('.') + obj->objectName();
        auto line = [&](const QString& suffix, const QString& text) { out += key + suffix + QLatin1Char('=') + text + QLatin1Char('\n'); };
        if (auto* a = qobject_cast<QAction*>(obj); a && IsClass(obj, "QAction")) {
            if (IsToolButtonAction(a))
                line(QStringLiteral(".Hint"), a->toolTip());
            else
                line(QStringLiteral(".Caption"), a->text());
        } else if (IsClass(obj, "QToolButton")) {
            line(QStringLiteral(".Hint"), static_cast<QToolButton*>(obj)->toolTip());
        } else if (IsClass(obj, "QMenu")) {
            line(QStringLiteral(".Caption"), static_cast<QMenu*>(obj)->title());
        } else if (IsClass(obj, "QLabel")) {
            line(QStringLiteral(".Caption"), static_cast<QLabel*>(obj)->text());
        } else if (IsClass(obj, "QCheckBox")) {
            line(QStringLiteral(".Caption"), static_cast<QCheckBox*>(obj)->text());
        } else if (IsClass(obj, "QPushButton")) {
            line(QStringLiteral(".Caption"), static_cast<QPushButton*>(obj)->text());
        } else if (IsClass(obj, "QRadioButton")) {
            if (!(obj->parent() && IsRadioGroup(obj->parent())))
                line(QStringLiteral(".Caption"), static_cast<QRadioButton*>(obj)->text());
        } else if (IsClass(obj, "QGroupBox")) {
            line(QStringLiteral(".Caption"), static_cast<QGroupBox*>(obj)->title());
            if (IsRadioGroup(obj)) {
                const auto items = RadioItems(obj);
                for (int j = 0; j < items.size(); ++j)
                    line(QStringLiteral(".Items[%1]").arg(j), items[j]->text());
            }
        } else if (IsClass(obj, "QComboBox")) {
            auto* c = static_cast<QComboBox*>(obj);
            for (int j = 0; j < c->count(); ++j)
                line(QStringLiteral(".Items[%1]").arg(j), c->itemText(j));
        } else if (IsClass(obj, "QTabWidget")) {
            auto* t = static_cast<QTabWidget*>(obj);
            for (int j = 0; j < t->count(); ++j)
                line(QStringLiteral(".Pages[%1].Caption").arg(j), t->tabText(j));
        } else if (IsClass(obj, "QTableView")) {
            if (QAbstractItemModel* m = static_cast<QTableView*>(obj)->model())
                for (int j = 0; j < m->columnCount(); ++j)
                    out += key + QStringLiteral("Columns.Items[%1].Title.Caption=").arg(j)
                         + m->headerData(j, Qt::Horizontal).toString() + QLatin1Char('\n');
        }
    });
    return out;
}

bool TLangFile::WriteLanFile(QWidget* form, int langIndex)
{
    const QString suffix = TLangTable::WriteLanSuffix(langIndex);
    if (suffix.isEmpty())
        return false;
    // In the folder a language file was last written to, else the user folder.
    const QString kind = QStringLiteral("Language");
    const QString folder = TFileDlg::StartFolder(kind, AppFolders::UserDir());
    const QString path = UiSeams::GetSaveFileName(
        form, QStringLiteral("Write language file"), QDir(folder).filePath(form->objectName() + suffix),
        QStringLiteral("Language texts (*%1);;All files (*)").arg(suffix));
    if (path.isEmpty())
        return false;
    if (TSafeFile::Write(path, FormTexts(form).toUtf8())) {
        TFileDlg::RememberFolder(kind, path);
        return true;
    }
    UiSeams::MessageBox(WithWriteCause(MsgText(632).arg(ShownPath(path)), TSafeFile::LastError()));
    return false;
}
