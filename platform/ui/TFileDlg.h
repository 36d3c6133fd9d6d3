#pragma once
#include <QString>

class QWidget;

// An open or save file dialog that keeps its settings between uses, the way the editor's
// designed dialog components do: the last file name, the initial folder, the default
// extension and a filter in the "text|pattern|text|pattern" form. Runs through UiSeams.
class TFileDlg final {
public:
    enum TKind { Open, Save };
    TFileDlg(TKind kind, QString defaultExt, QString filter)
        : Kind(kind), DefaultExt(std::move(defaultExt)), Filter(std::move(filter)) {}

    // Asks for a file; on success FileName holds the path and InitialDir its folder.
    bool Execute(QWidget* parent);

    // The filter in the form of Qt's file dialogs ("text (pattern);;text (pattern)").
    static QString QtFilter(const QString& filter);

    TKind Kind;
    QString DefaultExt;  // without or with the leading point
    QString Filter;
    QString FileName;
    QString InitialDir;
    QString Title;
};
