#pragma once
#include "flash/TFlashUpdater.h"
#include "flash/TSRecFile.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TColorMemo;

// The updater's window: choose a firmware file, see its header and data sum, and send it
// to the boot loader. The link itself lives in TFlashUpdater; this is only its view.
class TForm1 final : public QWidget {
    Q_OBJECT
public:
    // args: the command line without the program name.
    explicit TForm1(const QStringList& args, TFlashTimes times = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    void Button1Click();  // Close
    void Button2Click();  // Browse
    void Button3Click();  // Update
    void ComboBox1Change();

    TFlashUpdater& Updater() { return FUpdater; }

    QComboBox* ComboBox1 = nullptr;
    TColorMemo* ColorMemo1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // The question before a file that changed since Browse is sent: a few lines whatever
    // the file holds (its headers named up to a few, each cut short).
    static QString ChangedQuestion(const QString& path, const TSRecFile& file);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const QStringList& args);
    void UpdaterConfirm();
    void UpdaterEnded(TFlashEnd end, const QString& text);
    void ShowStartLines();
    void ShowStatus(const QString& text);
    void ShowEnd(const QString& status, const QString& summary, bool modelBox);
    void EnableButtons(bool enabled);
    bool ChoosePort();
    bool OpenPort(QString& why);
    enum class TFileCheck { Same, Declined, Failed };
    TFileCheck ReadFileAgain(QString& why);
    bool StillAsShown(QString& why);
    void ShowFile(const QString& path, std::optional<TSRecFile> file);

    TFlashUpdater FUpdater;
    std::optional<TSRecFile> FFile;  // the file last read by Browse
    bool FBootMode = false;          // "/a" on the command line
    bool FPortUnanswered = false;    // the last start command had no answer on this port
};
