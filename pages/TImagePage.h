#pragma once
#include "pages/THmPage.h"

#include <QImage>

// The page window of a page the panel shows as a plain picture: the start-up screen (edit
// mode 1, one window, FirstPage) and the pages of a user menu (edit mode 2, one window per
// menu page). It holds static texts, static pictures and shapes only, and it keeps its
// objects and its undo lists for its whole life: its page data is written only when it is
// compiled, and the panel receives the page packed as a picture. Editing is the page
// window's, with the differences the edit rules below answer.
class TImagePage final : public THmPage {
    Q_OBJECT
public:
    explicit TImagePage(QWidget* owner = nullptr, TPageHost* host = TPageHost::Current());
    ~TImagePage() override;

    int UserMenuIndex = -1;  // the window's entry in the user-menu pages (edit mode 2)
    QImage PageBmp;          // the page at panel-dot size, as PaintPageData drew it last

    // Zoom, lists and tools as a new image page starts with them.
    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender) override;
    // Another window is activated: the objects stay.
    void FormDeactivate(QObject*) override {}
    // The start-up page is stored when the project is modified and closes (it stays open
    // when it cannot be stored); a user-menu page only minimises.
    bool FormClose(QObject* Sender) override;
    void FormResize(QObject* Sender) override;
    // Zoom 1, 2, 4, 8 or 16 (any other as 4); half the model's height on models 2 to 8.
    QSize ClientSize() const override;
    void SetPgZoom(int zoom);

    // Decodes the object records of data[start, end) onto the page (it must be empty).
    // False when the reader cannot be loaded or the data is damaged: the stored data is
    // then kept as it is until the page is edited.
    bool DataToPage(const QByteArray& data, int start, int end) override;
    // Writes the page's records through the scratch file into the data of the page the
    // edit mode names (1 the start-up page, 2 this user-menu page). The data's length, or
    // -1 after a message when it could not be stored: the stored data stays as it was.
    int CompilePage() override;
    // The page's records in memory, as an undo snapshot holds them.
    QByteArray ObjListDataChx();
    TPageWriter::TResult PageObjsChx(TPageSink& out, int base, const std::vector<TKivObj*>* list,
                                     bool selection = false) override;

    // The page as the panel shows it, packed into buf at pos (buf keeps its size); the
    // position after it, or -1 after message 26 when it does not fit.
    int PaintPageData(QByteArray& buf, int pos) override;
    int PackPageBmp(QByteArray& buf, int pos) override;
    int PackedPageSize() const override;
    // Rows of the packed picture: the model's height, halved on models 7 and 8.
    int PackedRows() const;

    void EditMenuRefresh();

    std::unique_ptr<TKivObj> CreateObj(TKivObjType t) override;
    bool RetypesOlderForms() const override { return false; }
    void FixLoadedObj(TKivObj&) override {}
    bool StoresFontAsIs() const override { return true; }

    // The start-up page window: shown again when open, else made (owned by owner, captioned
    // caption) and filled from the project's start-up page data. Zoom and size start anew.
    // The object types such a page holds: static texts, static pictures and shapes.
    static bool HoldsType(TKivObjType t);
    static TImagePage* OpenStartPage(QWidget* owner, TPageHost* host, const QString& caption);
    // The stored data was damaged or unreadable when the page was opened.
    bool DataKept() const { return FUnreadable || FDamaged; }

protected:
    bool IsImagePage() const override { return true; }
    bool IsLive() const override { return true; }
    bool PlacesObjects() const override { return true; }
    bool DragsObjects() const override;
    bool TakesKeys() const override { return true; }
    void ClaimEdit() override;
    void ClaimBackground() override;
    bool PasteStopsAt(TKivObjType t) override;
    int PolyLineMode() const override { return 1; }
    void closeEvent(QCloseEvent* event) override;

private:
    QString PageName() const;
    bool FDamaged = false;   // the data was not read whole: kept until the page is edited
    QByteArray FDecodedAs;   // the page's records right after a damaged decode
};

// The start-up page window, none while it is closed.
extern TImagePage* FirstPage;
// The image page window activated or clicked on last, none when it went away.
extern TImagePage* ImagePage;
