/*
 * Lets the user choose text or workbook, asks for a path and exports the list's rows in that
 * format. The radio buttons are the only store of the choice: SetFormat checks one, Format reads
 * it back, and OKBtnClick takes the extension, filter and writer from it. A written file then goes
 * to the environment's OpenDoc callback if one is set.
 */
#include "print/TSaveAsDlg.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "print/TListExport.h"
#include "print/TPagePropList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSaveAsDlg::TSaveAsDlg(QWidget* owner, const TPagePropList& list) : QDialog(owner), FList(list)
{
    setObjectName(QStringLiteral("SaveAsDlg"));
    setFixedSize(310, 111);
    auto* top = new QVBoxLayout(this);
    RG_SaveAs = new QGroupBox(this);
    RG_SaveAs->setObjectName(QStringLiteral("RG_SaveAs"));
    RG_SaveAs->setProperty("RadioGroup", true);
    auto* items = new QHBoxLayout(RG_SaveAs);
    for (QRadioButton*& item : FormatItems) {
        item = new QRadioButton(RG_SaveAs);
        items->addWidget(item);
    }
    // Radio buttons under one parent exclude each other, so with one checked here Format needs to
    // test just the Excel item.
    FormatItems[TextFile]->setChecked(true);
    top->addWidget(RG_SaveAs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* b : {OKBtn, CancelBtn}) {
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(OKBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
}

void TSaveAsDlg::showEvent(QShowEvent* event)
{
    // The language file is applied on the first show only; hiding the dialog and showing it again
    // skips this.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TSaveAsDlg::FormShow(QObject*) { ApplyLanguageFile(this, TLangHost::LangIndex()); }

int TSaveAsDlg::Format() const { return FormatItems[ExcelFile]->isChecked() ? ExcelFile : TextFile; }

// A value other than ExcelFile falls back to text, so a bad number never indexes outside the
// array.
void TSaveAsDlg::SetFormat(int format) { FormatItems[format == ExcelFile ? ExcelFile : TextFile]->setChecked(true); }

void TSaveAsDlg::OKBtnClick(QObject*)
{
    const TPagePropEnv& env = FList.Env();
    const bool text = Format() == TextFile;
    // A real workbook in place of spreadsheet automation.
    SaveDlg.DefaultExt = text ? QStringLiteral("txt") : QStringLiteral("xlsx");
    SaveDlg.Filter = text ? QStringLiteral("Text file(*.txt)|*.txt") : QStringLiteral("Excel file(*.xlsx)|*.xlsx");
    // The proposed name is the project name plus the extension: a project called Pump offers
    // Pump.txt for the text format.
    SaveDlg.FileName = env.PrjName + QLatin1Char('.') + SaveDlg.DefaultExt;
    if (SaveDlg.Execute(this)) {
        const QString path = SaveDlg.FileName;
        const bool written = text ? TListExport::WriteText(path, FList.Rows, FList.ColCount)
                                  : TListExport::WriteSheet(path, FList.Rows, FList.ColCount);
        // Only a file that was written is handed to its program.
        if (!written) {
            UiSeams::MessageBox(WithWriteCause(MsgText(632).arg(ShownPath(path)), TSafeFile::LastError()));
        } else {
            SaveDlg.Remember();
            if (env.OpenDoc)
                env.OpenDoc(path);
        }
    }
    // This is also reached after a cancelled save dialog or a failed write, so an accepted result
    // does not tell the caller that a file was written.
    accept();
}

void TSaveAsDlg::CancelBtnClick(QObject*) { reject(); }
