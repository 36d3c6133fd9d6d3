#pragma once
#include "appui/TCtlBinder.h"
#include "quickkey/QKFlags.h"
#include "quickkey/TQuickKeyLogic.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TUpDown;

// The drive parameter picker: links a panel object to a parameter of a drive, servo drive
// or temperature controller. A thin view over TQuickKeyLogic; the openers set the mode
// flags below and, for an edit link, the logic's fields before showing it.
class TQuickKeySet : public QDialog {
    Q_OBJECT
public:
    explicit TQuickKeySet(QWidget* owner = nullptr);
    ~TQuickKeySet() override;

    TQuickKeyLogic& Logic() { return FLogic; }
    const TQuickKeyLogic& Logic() const { return FLogic; }

    // A new link's OK, while the picker is still shown: the editor makes the object on the
    // active page and opens its dialog with the result. QKNewLink is 1 during the call and
    // 0 again afterwards, whatever the hook did.
    using TNewLinkHook = std::function<void(TQuickKeySet& picker, const TQuickKeyResult& result)>;
    static TNewLinkHook NewLinkHook;
    // Every accepted OK makes the chosen port and station the project's defaults.
    using TDefaultsHook = std::function<void(quint8 port, quint8 station)>;
    static TDefaultsHook DefaultsHook;

    // Handlers under their designed names (tests call them as a click would).
    void FormShow(QObject* Sender);
    void Conn_ProdChange(QObject* Sender);
    void CBParamGupChange(QObject* Sender);
    void TreeView1Change(QObject* Sender, int node);
    void QKReadClick(QObject* Sender);
    void QKWriteClick(QObject* Sender);
    void ComAddr_UDClick(QObject* Sender, bool up);
    void TntShape0MouseUp(QObject* Sender, int bit);
    void OkBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);

    // Controls by their designed names.
    QGroupBox *GroupBox2, *cxGroupBox7, *cxGroupBox8, *cxGroupBox5, *GroupBox1, *cxGroupBox2, *cxGroupBox4;
    QComboBox *Conn_Prod, *ComboBoxHMICom, *CBParamGup;
    QLineEdit* ComAddr_Txt;
    TUpDown* ComAddr_UD;
    QRadioButton *QKRead, *QKWrite;
    QTreeWidget* TreeView1;
    QLabel *Addr_Txt, *Address_Txt;
    QGroupBox *GroupBox5, *GroupBox4, *Bit_BtnType, *gbValueSet, *cxGroupBox3, *gb_Input, *gb_Valset, *cxGroupBox1,
        *cxGroupBox6, *cxGroupBox9, *cxGroupBox10;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *CB_QKBit_BtnType;
    QLabel *Label9, *Label11;
    std::array<QToolButton*, 16> TntShape{};
    QLineEdit *Bin_Value, *Hex_Value, *cxTextEdit1;
    QComboBox *cxComboBox1, *cxComboBox2, *cxComboBox3, *cxComboBox4, *cxComboBox5, *cxComboBox6, *cxComboBox7,
        *cxComboBox8, *cxComboBox9, *cxComboBox10, *cxComboBox11;
    QPushButton *OkBtn, *CloseBtn;
    QStatusBar* StatusBar1;
    QLabel *StatusPanel0, *StatusPanel1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Push();
    void Run(const std::function<void()>& handler);
    void BuildPanels(QWidget* host);
    TQuickKeyLogic FLogic;
    TCtlBinder FBinder;
    int FTreeShown = -1;
    QList<QTreeWidgetItem*> FTreeItems;  // by node index
};

extern TQuickKeySet* QuickKeySet;
