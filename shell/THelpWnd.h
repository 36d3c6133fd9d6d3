#pragma once
#include <QDialog>
#include <QPointer>

class QTextBrowser;

// The user guide of the program folder, shown as a page of HTML with its contents at the
// top. One window lives at a time; the help command brings it to the front again.
class THelpWnd final : public QDialog {
    Q_OBJECT
public:
    explicit THelpWnd(QWidget* owner);

    // Shows the guide in path (HTML, whatever its file name ends with); false when it
    // cannot be read, and nothing is shown.
    bool ShowFile(const QString& path);
    QString ShownFile() const { return FFile; }

    // The open window, or a new one owned by owner.
    static THelpWnd* Open(QWidget* owner);
    // The open window; none while closed.
    static THelpWnd* Current();

    QTextBrowser* HelpText = nullptr;

private:
    QString FFile;
};
