/*
 * Edits the title of the page that the tree's SelPageNo names. Showing the dialog fills the text
 * box from the tree node, and OK passes the text to the main window's TakeTitle before writing it
 * to the node, the page data and the page's window. These copies are updated by hand, so a new
 * place that shows the title has to be added to BtnOKClick.
 */
#include "shell/TFrmEdit.h"

#include "appui/TLangHost.h"
#include "pages/THmPage.h"
#include "pages/TPageLabel.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

TFrmEdit::TFrmEdit(TVhm& vhm, TFrameTreeView& tree)
    : QDialog(&vhm)
    , FVhm(vhm)
    , FTree(tree)
{
    setObjectName(QStringLiteral("FrmEdit"));
    setWindowTitle(QStringLiteral("Page title"));
    setFixedSize(490, 35);
    EdtText = new QLineEdit(this);
    EdtText->setObjectName(QStringLiteral("EdtText"));
    EdtText->setGeometry(6, 6, 390, 23);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(402, 4, 82, 27);
    BtnOK->setDefault(true);
    // The dialog closes only when BtnOKClick returns true; a refused title stays in the box to be
    // corrected.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (BtnOKClick(BtnOK))
            accept();
    });
}

void TFrmEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring a minimised window, must not reload the box and lose
    // what was typed.
    if (!event->spontaneous())
        FormShow(this);
}

void TFrmEdit::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    const QTreeWidgetItem* root = FTree.PagesRoot();
    // With SelPageNo at -1 or past the last node, child returns null and the box starts empty.
    const QTreeWidgetItem* node = root ? root->child(FTree.SelPageNo) : nullptr;
    EdtText->setText(node ? TPageLabel::TitlePart(node->text(0)) : QString());
}

bool TFrmEdit::BtnOKClick(QObject*)
{
    const int n = FTree.SelPageNo;
    const QString title = EdtText->text();
    // Asked before anything is changed, so a refusal leaves node, data and window as they were.
    if (!FVhm.TakeTitle(n, title))
        return false;
    // The page chosen in the tree takes the title, whichever page is active.
    if (n < 0 || size_t(n) >= FVhm.PgDataList.size())
        return true;
    const QString label = TPageLabel::Of(n, title);
    if (QTreeWidgetItem* node = FTree.PagesRoot() ? FTree.PagesRoot()->child(n) : nullptr)
        node->setText(0, label);
    // The data and the window keep the bare title; only the node and the window caption carry the
    // label built from number and title.
    FVhm.PgDataList[size_t(n)]->Title = title;
    for (THmPage* page : std::as_const(FVhm.PgFormList))
        if (page->PageNo == n) {
            page->Title = title;
            page->setWindowTitle(label);
        }
    FVhm.MarkModified();
    return true;
}
