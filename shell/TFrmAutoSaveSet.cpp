/*
 * Builds the auto-save dialog and moves its settings in and out. A caller fills it with Load, runs
 * it, and after acceptance reads it back with Store; OK and Cancel only end the dialog and write
 * nothing themselves. The minutes live in the Tag of CSpinBtn, with EdtTime as their display. The
 * check box governs the two radio buttons, and both together decide whether the minutes row is
 * visible.
 */
#include "shell/TFrmAutoSaveSet.h"

#include "appui/TLangHost.h"
#include "platform/ui/Tag.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmAutoSaveSet::TFrmAutoSaveSet(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmAutoSaveSet"));
    setWindowTitle(QStringLiteral("Auto Save"));
    auto* box = new QVBoxLayout(this);
    ChkBox_Save = new QCheckBox(QStringLiteral("Auto save"), this);
    ChkBox_Save->setObjectName(QStringLiteral("ChkBox_Save"));
    box->addWidget(ChkBox_Save);

    Rg_Set = new QGroupBox(this);
    Rg_Set->setObjectName(QStringLiteral("Rg_Set"));
    Rg_Set->setProperty("RadioGroup", true);
    auto* rg = new QVBoxLayout(Rg_Set);
    // Sharing the parent Rg_Set makes the two radio buttons exclude each other, so checking one in
    // Load clears the other.
    RgCompile = new QRadioButton(QStringLiteral("Save before compiling"), Rg_Set);
    RgInterval = new QRadioButton(QStringLiteral("Save at an interval"), Rg_Set);
    rg->addWidget(RgCompile);
    rg->addWidget(RgInterval);
    box->addWidget(Rg_Set);

    auto* row = new QHBoxLayout;
    EdtTime = new QLineEdit(QStringLiteral("3"), this);
    EdtTime->setObjectName(QStringLiteral("EdtTime"));
    // Read-only, so the text cannot drift from the Tag: after construction both change only
    // through ShowMinutes.
    EdtTime->setReadOnly(true);
    EdtTime->setMaximumWidth(60);
    CSpinBtn = new QWidget(this);
    CSpinBtn->setObjectName(QStringLiteral("CSpinBtn"));
    // Must equal the "3" put in EdtTime above, as Minutes reads the Tag and not the text.
    SetTag(CSpinBtn, 3);
    auto* spin = new QVBoxLayout(CSpinBtn);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    UpBtn = new QToolButton(CSpinBtn);
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    UpBtn->setArrowType(Qt::UpArrow);
    DownBtn = new QToolButton(CSpinBtn);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    DownBtn->setArrowType(Qt::DownArrow);
    spin->addWidget(UpBtn);
    spin->addWidget(DownBtn);
    EdtMin = new QLabel(QStringLiteral("Min."), this);
    EdtMin->setObjectName(QStringLiteral("EdtMin"));
    row->addWidget(EdtTime);
    row->addWidget(CSpinBtn);
    row->addWidget(EdtMin);
    row->addStretch(1);
    box->addLayout(row);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);

    // The clicked signals come from the user alone; setChecked does not raise them, which is why
    // Load calls the handler itself.
    connect(ChkBox_Save, &QCheckBox::clicked, this, &TFrmAutoSaveSet::ChkBox_SaveClick);
    connect(RgCompile, &QRadioButton::clicked, this, &TFrmAutoSaveSet::Rg_SetClick);
    connect(RgInterval, &QRadioButton::clicked, this, &TFrmAutoSaveSet::Rg_SetClick);
    connect(UpBtn, &QToolButton::clicked, this, &TFrmAutoSaveSet::CSpinBtnUpClick);
    connect(DownBtn, &QToolButton::clicked, this, &TFrmAutoSaveSet::CSpinBtnDownClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAutoSaveSet::showEvent(QShowEvent* event)
{
    // Applied at each show, so the dialog follows a language changed since it was last open.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    QDialog::showEvent(event);
}

void TFrmAutoSaveSet::Load(bool autoSave, int interval)
{
    ChkBox_Save->setChecked(autoSave);
    // Below 1 the minutes are left as they were, so a new dialog still offers 3 if the user then
    // picks the interval. An interval of 500 is shown as 200.
    if (interval < MinMinutes) {
        RgCompile->setChecked(true);
    } else {
        RgInterval->setChecked(true);
        ShowMinutes(qMin(interval, MaxMinutes));
    }
    // Brings the enabled and visible states in line with the values just set; without it they
    // would stay as the previous state left them.
    ChkBox_SaveClick();
}

void TFrmAutoSaveSet::Store(bool& autoSave, int& interval) const
{
    autoSave = ChkBox_Save->isChecked();
    // Both conditions count: after Load(false, 10) the interval button is checked and the Tag
    // holds 10, yet Store gives -1 because auto save is off.
    interval = autoSave && RgInterval->isChecked() ? Minutes() : -1;
}

void TFrmAutoSaveSet::ChkBox_SaveClick()
{
    Rg_Set->setEnabled(ChkBox_Save->isChecked());
    if (ChkBox_Save->isChecked()) {
        // Turning auto save on shows the minutes only if the interval button is the one checked.
        Rg_SetClick();
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(EdtTime), CSpinBtn, static_cast<QWidget*>(EdtMin)})
        w->setVisible(false);
}

void TFrmAutoSaveSet::Rg_SetClick()
{
    const bool interval = RgInterval->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(EdtTime), CSpinBtn, static_cast<QWidget*>(EdtMin)})
        w->setVisible(interval);
}

int TFrmAutoSaveSet::Minutes() const
{
    return Tag(CSpinBtn);
}

void TFrmAutoSaveSet::ShowMinutes(int minutes)
{
    // Tag and text are set together to keep them equal. The range is not checked here; each caller
    // passes a value within 1 to 200.
    SetTag(CSpinBtn, minutes);
    EdtTime->setText(QString::number(minutes));
}

void TFrmAutoSaveSet::CSpinBtnUpClick()
{
    // At 200 a further click does nothing; the value does not wrap round to 1.
    if (Minutes() < MaxMinutes)
        ShowMinutes(Minutes() + 1);
}

void TFrmAutoSaveSet::CSpinBtnDownClick()
{
    if (Minutes() > MinMinutes)
        ShowMinutes(Minutes() - 1);
}
