#pragma once
#include <QDialog>

// The drive parameter picker: turns a parameter of a connected drive into a device address.
class TQuickKeySet : public QDialog {
    Q_OBJECT
public:
    explicit TQuickKeySet(QWidget* owner = nullptr);
};

extern TQuickKeySet* QuickKeySet;
