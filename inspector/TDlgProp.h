#pragma once
#include "KivObj/TPropGrid.h"
#include "inspector/TPropFill.h"
#include "inspector/TPropTypeRows.h"

#include <QDockWidget>
#include <QFont>
#include <QHash>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QScrollBar;
class QTabWidget;
class THmPage;
class TKivObj;
class TPropGridView;

// The Object Inspector: a tool window listing the properties of the one object selected on
// the page being edited, one row each, edited in place. Every accepted edit is applied to
// the object at once and the rows are filled again from it. It follows the page through
// the inspector seam while it exists.
class TDlgProp final : public QDockWidget {
    Q_OBJECT
public:
    explicit TDlgProp(QWidget* owner, THmPage* page = nullptr);
    ~TDlgProp() override;

    // The rows of the selection of the page (null: the last page given), read anew.
    void FormShow(THmPage* page = nullptr);
    // Taken down to be put up again later: the window lets go of its page and object (the
    // page windows may go next) and holds what a new one holds, at a new one's size.
    void Park();
    // Put up again for page, as a new inspector starts.
    void Revive(THmPage* page);
    void ObjToGrid();
    void GridToObj();
    // Commits a value still being typed.
    void EdtTxtExit();
    void EdtTxtEnter();
    void FormResize();

    // Mouse and keys of the grid, in grid pixels.
    void GridMouseDown(Qt::MouseButton button, QPoint p);
    void GridMouseUp(QPoint p);
    void GridMouseMove(QPoint p);
    void GridKeyDown(int key);
    void GridScrolled(int topRow);
    void ChoiceTaken(int index);
    // After a choice: the row shows the chosen entry's text again.
    void ChoiceListMouseUp(TPropBase* item);
    // The user turns to the inspector: the page's pointer tool again, the rows refilled
    // from the object, the page's pending mouse messages no longer ignored.
    void FormActivate();

    TKivObj* ShownObj = nullptr;
    PropFill::TPageSize PageSize;
    bool FormatChanged = false;
    bool ColDrag = false;
    int DownCol = 0;
    int DownRow = 0;

    TPropGrid& Grid() { return FGrid; }
    QLineEdit* EdtTxt() const { return FEdtTxt; }
    QListWidget* ChoiceList() const { return FChoiceList; }
    TPropGridView* View() const { return FView; }
    THmPage* Page() const { return FPage; }

signals:
    // The user closed the window itself (its close button).
    void Closed();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    TPropBase* CurrentItem() const;
    // The width of the name column that shows every row's name whole.
    int NameColWidth() const;
    // The width the longest value text needs, within a bound.
    int ValueColWidth() const;
    void PlaceEditor(int kind, const QString& text);
    void OpenChoiceList(TPropBase& item, const QRect& cell);
    void HideEditors();
    // Before going gives up the focus it holds: the focus stays in the inspector.
    void KeepFocusFrom(QWidget* going);
    void ApplyLanguage();
    // The row file of the language now, looked for on the disk once per program folder
    // and language.
    QString RowsFile();
    void SyncScroll();
    QString Msg(int n) const;
    // What the rows read of the page and its project, as they are now.
    TPropTypeRows::TEnv RowsEnv() const;
    // Follows the pages' selection through the inspector seam.
    void Hook();
    static bool Holds(const THmPage& page, const TKivObj* obj);
    // The shown object is still one of its page's: else the rows go (false).
    bool ShownLive();
    // No object shown: the rows and editors go, the window stays.
    void DropRows();

    TPropGrid FGrid;
    QPointer<THmPage> FPage;
    QTabWidget* FPages = nullptr;
    TPropGridView* FView = nullptr;
    QScrollBar* FScroll = nullptr;
    QLineEdit* FEdtTxt = nullptr;
    QListWidget* FChoiceList = nullptr;
    bool FSplitCursor = false;
    bool FRefused = false;  // the last commit refused the typed text
    // A refusal is told once per edit: the text it refused, the box up now, and an edit
    // let go (Escape) that commits nothing as it loses the focus.
    QString FRefusedText;
    bool FRefusing = false;
    bool FLettingGo = false;
    // The row's own rule for the text typed or the entry chosen: told, and true, when it
    // refuses.
    bool Refuse(const TPropBase& item, const QString& text);
    bool FHooked = false;
    bool FPagesLayout = false;  // the tab widget's own layout request runs
    int FLangApplied = -1;  // the language whose file the texts came from; -1 none yet
    QString FRowsKey, FRowsFile;  // program folder and file name; the file found for them
    // Row names and values measured in FTextFont: the rows of one object after another
    // repeat their texts, so each is measured once.
    mutable QFont FTextFont;
    mutable QHash<QString, int> FTextWidths;
    int TextWidth(const QString& s) const;
    // The rows' names and values measured while one object's rows are put up: the scroll
    // bar showing or hiding fits the columns, and the rows are fitted again after it.
    std::optional<std::pair<int, int>> FColNeeds;
    bool FColNeedsHeld = false;
    // The rows file and kind whose rows FormShow put up; their names' widths by font.
    std::pair<QString, int> FNamesOf;
    struct TNamesWidth {
        std::pair<QString, int> Of;
        QFont Font;
        int Width = 0;
    };
    std::vector<TNamesWidth> FNamesWidths;
    int KeptNameColWidth();
};
