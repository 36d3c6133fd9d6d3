#pragma once
#include <optional>

class TKivObj;
class TPageData;

// The rules the main window's page commands follow, apart from the widgets they set.
namespace TEditRules {

// The largest zoom (1, 2, 4, 8, 16) at which a panel panelWidth pixels wide still fits a
// screen screenWidth pixels wide; 0 when the panel is wider than the screen.
int ScreenZoomLimit(int screenWidth, int panelWidth);

struct TZoomButtons {
    bool In = false;
    bool Out = false;
};
// The zoom buttons of a page at zoom, with the screen limit and the panel model index.
TZoomButtons ZoomButtons(int zoom, int limit, int modelIndex);

// The zoom of a zoom menu item's Tag: 0 → 1, 1 → 2, 3 → 8, 4 → 16, any other → 4.
int ZoomOfTag(int tag);

// How the text and picture tool bar is set up for the one selected object.
struct TPosBar {
    bool On = false;          // false: the whole bar disabled at the end
    bool TextDown = false;
    bool BmpDown = false;
    bool Text = true, Bmp = true, BmpRead = true, FontType = true, Memo = true;
    bool HPos = true, VPos = true;   // the three horizontal and the three vertical buttons
    int LabelMsg = 92;        // 92 text, 93 picture
    bool ClearMemo = false;
    enum TLineChooser { Keep, Show, Hide } LineChooser = Keep;
};
// type: the object's type, none when no selected object; textDown and bmpDown: the mode
// buttons as they are; readsDevice7: a button of kind 7 that reads its device; editMode 1
// knows static texts and static pictures only.
TPosBar PosToolBarState(std::optional<int> type, bool textDown, bool bmpDown, bool readsDevice7,
                        int editMode);

// The state box of an object: the number of states and the current one; none for the
// types without states.
struct TStateBox {
    int Count = 0;
    int Current = -1;
};
std::optional<TStateBox> StateBoxOf(const TKivObj& obj);

// The panel font of the types that take one from the font box; none for the others.
std::optional<int> PanelFontOf(const TKivObj& obj);
bool TakesPanelFont(int type);

// The page-setting items that hold data.
struct TPageSetMarks {
    bool FunKeys = false, PgJump = false, Buzzer = false, Led = false, PageWrite = false, Macro = false;
};
// macroLinesRead: the page-macro lines the last decode read; macroCompiled: the page's
// macro-compiled flag.
TPageSetMarks PageSetMarks(const TPageData& page, int panelModel, int macroLinesRead, bool macroCompiled);

}
