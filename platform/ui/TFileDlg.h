#pragma once
#include <QString>

class QWidget;

// An open or save file dialog that keeps its settings between uses, the way the editor's
// designed dialog components do: the last file name, the initial folder, the default
// extension and a filter in the "text|pattern|text|pattern" form. Runs through UiSeams.
class TFileDlg final {
public:
    enum TKind { Open, Save };
    TFileDlg(TKind kind, QString defaultExt, QString filter, QString remembers = QString())
        : Kind(kind), DefaultExt(std::move(defaultExt)), Filter(std::move(filter)), Remembers(std::move(remembers)) {}

    // Asks for a file; on success FileName holds the path and InitialDir its folder.
    // Without a folder of its own it starts where the user last took a file of its kind
    // (Remembers), else in the documents folder; never in the program folder.
    bool Execute(QWidget* parent);
    // Keeps FileName's folder as its kind's last one. An open keeps it when it takes the
    // file; a save is called once the file was written: a folder no file could be put in
    // is not offered again.
    void Remember() const;

    // The folder a dialog for files of a kind starts in: the one the user last used for
    // that kind (kept in the user settings, "Folders.ini"), else otherwise, else the
    // documents folder.
    static QString StartFolder(const QString& kind, const QString& otherwise = QString());
    // Keeps the folder of path (a file or a folder) as the kind's last one; for a save,
    // only once the file was written.
    static void RememberFolder(const QString& kind, const QString& path);
    // A folder that is the program folder or lies inside it.
    static bool InProgramFolder(const QString& folder);

    // The filter in the form of Qt's file dialogs ("text (pattern);;text (pattern)").
    static QString QtFilter(const QString& filter);

    TKind Kind;
    QString DefaultExt;  // without or with the leading point
    QString Filter;
    QString FileName;
    QString InitialDir;
    QString Title;
    QString Remembers;  // the kind of file whose last folder the dialog keeps; empty: none
};
