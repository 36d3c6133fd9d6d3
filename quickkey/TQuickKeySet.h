#pragma once
#include <QDialog>

// The drive parameter picker: turns a parameter of a connected drive into a device address.
class TQuickKeySet : public QDialog {
    Q_OBJECT
public:
    explicit TQuickKeySet(QWidget* owner = nullptr);
};

extern TQuickKeySet* QuickKeySet;

// Where the picker is opened from: its tool button, or an object's setting dialog.
extern quint8 QuickKeyFromTool;
extern quint8 QuickKeyFromDlg;
