/*
 * Builds a separate top-level window whose layout stacks a table of 513 rows and two columns above
 * a one-line edit; both are children of the window and are deleted with it.
 */
#include "shell/TTMacro.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TTMacro* TMacro = nullptr;

TTMacro::TTMacro(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("TMacro"));
    setWindowTitle(QStringLiteral("INITIAL 巨集"));
    MacroStrGrid = new QTableWidget(513, 2, this);
    MacroStrGrid->setObjectName(QStringLiteral("MacroStrGrid"));
    MacroStrGrid->setColumnWidth(0, 64);
    MacroStrGrid->setColumnWidth(1, 706);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(MacroStrGrid);
    box->addWidget(Edit1);
}
