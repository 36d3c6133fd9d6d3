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

// A separate form inside another form's widget tree (a docked tool window, a page window,
// a dialog): it applies its own texts.
bool IsOwnForm(const QObject* obj)
{
    return qobject_cast<const QDialog*>(obj) || qobject_cast<const QMainWindow*>(obj)
        || qobject_cast<const QDockWidget*>(obj) || qobject_cast<const QMdiSubWindow*>(obj)
        || obj->property("KivForm").toBool();
}

// A group box holding radio buttons as one choice: its buttons are its items.
bool IsRadioGroup(const QObject* obj)
{
    return qobject_cast<const QGroupBox*>(obj) && obj->property("RadioGroup").toBool();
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
// file is kept by path, and used again while the file holds the same bytes (reading them
// costs little beside parsing) and the legacy code page a file not in UTF-8 is read in is the
// same.
struct TParsed {
    QByteArray Bytes;
    QString CodePage;
    std::shared_ptr<const IniFile> Ini;
};
struct TParsedFiles {
    QMutex Lock;
    QHash<QString, TParsed> Files;
};
constexpr qsizetype ParsedLimit = 16;
// Larger than any language file holds.
constexpr qint64 MaxLangFileBytes = 16 * 1024 * 1024;

std::shared_ptr<const IniFile> Parsed(const QString& fileName)
{
    const std::optional<QByteArray> read = TUserFile::Read(fileName, MaxLangFileBytes);
    if (!read)
        return std::make_shared<const IniFile>(fileName);
    const QByteArray& bytes = *read;
    const QString codePage = CodePage::LegacyName();
    static TParsedFiles store;
    {
        const QMutexLocker hold(&store.Lock);
        const auto it = store.Files.constFind(fileName);
        if (it != store.Files.cend() && it->Bytes == bytes && it->CodePage == codePage)
            return it->Ini;
    }
    auto ini = std::make_shared<const IniFile>(fileName, bytes);
    const QMutexLocker hold(&store.Lock);
    if (store.Files.size() >= ParsedLimit)
        store.Files.clear();
    store.Files.insert(fileName, TParsed{bytes, codePage, ini});
    return ini;
}
}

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
    if (!IsMdiWindow(form)) {
        if (mainWindow && mainWindow != form)
            form->setFont(mainWindow->font());
        form->setWindowTitle(Text(section, section + QStringLiteral(".Caption")));
    }
    ForEachComponent(form, [&](QObject* obj) { ApplyToComponent(obj, section); });
    return true;
}

void TLangFile::ApplyToComponent(QObject* obj, const QString& section) const
{
    const QString key = section + QLatin1Char('.') + obj->objectName();
    auto caption = [&] { return Text(section, key + QStringLiteral(".Caption")); };
    auto hint = [&] { return Text(section, key + QStringLiteral(".Hint")); };
    auto item = [&](int j) { return Text(section, key + QStringLiteral(".Items[%1]").arg(j)); };

    if (auto* a = qobject_cast<QAction*>(obj); a && IsClass(obj, "QAction")) {
        if (IsToolButtonAction(a))
            a->setToolTip(hint());
        else
            a->setText(caption());
    } else if (IsClass(obj, "QToolButton")) {
        static_cast<QToolButton*>(obj)->setToolTip(hint());
    } else if (IsClass(obj, "QMenu")) {
        static_cast<QMenu*>(obj)->setTitle(caption());
    } else if (IsClass(obj, "QLabel")) {
        static_cast<QLabel*>(obj)->setText(caption());
    } else if (IsClass(obj, "QCheckBox")) {
        auto* c = static_cast<QCheckBox*>(obj);
        c->setText(caption());
        c->setToolTip(hint());
    } else if (IsClass(obj, "QPushButton")) {
        static_cast<QPushButton*>(obj)->setText(caption());
    } else if (IsClass(obj, "QRadioButton")) {
        if (!(obj->parent() && IsRadioGroup(obj->parent())))
            static_cast<QRadioButton*>(obj)->setText(caption());
    } else if (IsClass(obj, "QGroupBox")) {
        static_cast<QGroupBox*>(obj)->setTitle(caption());
        if (IsRadioGroup(obj)) {
            const auto items = RadioItems(obj);
            for (int j = 0; j < items.size(); ++j)
                items[j]->setText(item(j));
        }
    } else if (IsClass(obj, "QToolBar")) {
        static_cast<QToolBar*>(obj)->setWindowTitle(caption());
    } else if (IsClass(obj, "QComboBox")) {
        auto* c = static_cast<QComboBox*>(obj);
        for (int j = 0; j < c->count(); ++j)
            c->setItemText(j, item(j));
    } else if (IsClass(obj, "QTabWidget")) {
        auto* t = static_cast<QTabWidget*>(obj);
        for (int j = 0; j < t->count(); ++j)
            t->setTabText(j, Text(section, key + QStringLiteral(".Pages[%1].Caption").arg(j)));
    } else if (IsClass(obj, "QTableView")) {
        if (QAbstractItemModel* m = static_cast<QTableView*>(obj)->model())
            for (int j = 0; j < m->columnCount(); ++j)
                m->setHeaderData(j, Qt::Horizontal,
                                 Text(section, key + QStringLiteral("Columns.Items[%1].Title.Caption").arg(j)));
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
    UiSeams::MessageBox(WithWriteCause(MsgText(632).arg(path), TSafeFile::LastError()));
    return false;
}
