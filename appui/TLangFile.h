#pragma once
#include "platform/IniFile.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class QWidget;

// One language file: a Windows ini file in the program folder holding the font and menu
// name of the language in [Native] and, per form, the texts of its components under keys
// "<form>.<component><suffix>". A key missing from the file sets the empty text, so a
// form's texts always come from one language.
class TLangFile final {
public:
    explicit TLangFile(const QString& fileName);
    static TLangFile ForIndex(int langIndex);  // the installed file of a language index

    bool Exists() const { return FIni->Loaded(); }
    const QString& FileName() const { return FIni->FileName(); }
    QFont NativeFont(const QFont& base) const;  // [Native] FontName and FontSize
    QString EngName() const;                    // caption of the language's menu item
    // The text of one key of a form's section; empty when the file or the key is missing.
    QString Value(const QString& section, const QString& key) const { return Text(section, key); }

    // Sets the main window's font from [Native], then (when the file exists) the form's
    // caption and font and the texts of its components. Returns whether the file exists.
    bool ApplyTo(QWidget* form, QWidget* mainWindow) const;
    // The texts of form's components within part (part's own too), as ApplyTo sets them;
    // nothing else of the form. Returns whether the file exists.
    bool ApplyToPart(QWidget* form, QWidget* part) const;
    // Tests: every text looked up by its key in the file, the route the language's index of
    // form texts must agree with.
    static inline bool ByKeys = false;
    // How many times a language file was read from disk since the program started: once
    // per language, and again each time a file changes.
    static int DiskReads();

    // A menu item's caption as a window title or a line of text shows it: without its access
    // key, marked "&File" or "檔案(&F)".
    static QString PlainCaption(const QString& caption);
    // The section of a form: its name, less an instance suffix.
    static QString SectionName(const QWidget* form);
    // The language files of a folder ("Data*.lan", any case), in name order.
    static QStringList LanguageFiles(const QString& dir);
    // The form's current texts as language-file lines ("<form>.<component>.Caption=...").
    static QString FormTexts(QWidget* form);
    // Writes FormTexts to a file the user chooses, named after the form with the suffix of
    // the language (".CHT", ".CHS", ".ENU"); other languages write nothing. False when
    // nothing was written; a file that could not be written is told with its cause.
    static bool WriteLanFile(QWidget* form, int langIndex);

private:
    class TFormTexts;
    QString Text(const QString& section, const QString& key) const;
    void ApplyToComponent(QObject* obj, const TFormTexts& texts) const;
    std::shared_ptr<const IniFile> FIni;  // shared with the store of parsed files
};
