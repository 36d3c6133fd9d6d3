#include "appui/TCtlBinder.h"

#include "appui/TextFit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSignalBlocker>

namespace {
// A radio group is a group box holding radio buttons; its index is the checked one's.
QList<QRadioButton*> Radios(QWidget* group)
{
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Every named widget under parent, each name to the widget a recursive findChild would give
// (a level's children before their own children): one walk of the tree for all the names.
void IndexWidgets(const QObject* parent, QHash<QString, QWidget*>& byName)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children)
        if (child->isWidgetType() && !child->objectName().isEmpty() && !byName.contains(child->objectName()))
            byName.insert(child->objectName(), static_cast<QWidget*>(child));
    for (QObject* child : children)
        IndexWidgets(child, byName);
}
}

TCtlBinder::~TCtlBinder()
{
    // Only the bound widgets: the toolkit's own objects of the window still tell each other
    // they are going.
    for (const QPointer<QWidget>& form : FForms) {
        if (!form)
            continue;
        for (const auto& [w, c] : FPairs) {
            w->blockSignals(true);
            // The window's event filters on its widgets are its handlers too.
            w->removeEventFilter(form);
        }
    }
}

void TCtlBinder::Bind(QWidget* form, const TCtlList& controls)
{
    if (!FForms.contains(form))
        FForms.append(form);
    QHash<QString, QWidget*> byName;
    IndexWidgets(form, byName);
    for (const auto& [name, state] : controls)
        if (QWidget* w = byName.value(QLatin1String(name)))
            FPairs.append({w, state});
}

void TCtlBinder::Rebind(QWidget* form, const TCtlList& controls)
{
    FPairs.clear();
    Bind(form, controls);
}

void TCtlBinder::Push() const
{
    if (BeforePush)
        BeforePush();
    for (const auto& [w, c] : FPairs)
        Push(w, *c);
}

void TCtlBinder::Push(QWidget* w, const TCtlState& c)
{
    const QSignalBlocker block(w);
    w->setEnabled(c.Enabled);
    // Only a change: showing a widget that already shows with its window would mark it
    // shown on its own and lay out its contents ahead of the window's own layout.
    if (w->isHidden() == c.Visible)
        w->setVisible(c.Visible);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != c.Text)
            e->setText(c.Text);
        e->setReadOnly(c.ReadOnly);
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
        if (c.OwnItems) {
            QStringList now;
            for (int i = 0; i < b->count(); ++i)
                now << b->itemText(i);
            if (now != c.Items) {
                b->clear();
                b->addItems(c.Items);
                TextFit::FitList(b);
            }
        } else if (c.Count > 0) {
            while (b->count() > c.Count)
                b->removeItem(b->count() - 1);
            while (b->count() < c.Count)
                b->addItem(QString());
        }
        b->setCurrentIndex(c.Index < b->count() ? c.Index : -1);
    } else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->property("RadioGroup").toBool()) {
        const auto radios = Radios(g);
        for (int i = 0; i < radios.size(); ++i) {
            const QSignalBlocker blockRadio(radios[i]);
            radios[i]->setAutoExclusive(false);
            radios[i]->setChecked(i == c.Index);
            radios[i]->setAutoExclusive(true);
        }
    } else if (auto* u = qobject_cast<QSpinBox*>(w)) {
        // An up-down's position is the state's index.
        u->setValue(c.Index);
    } else if (auto* a = qobject_cast<QAbstractButton*>(w); a && a->isCheckable()) {
        a->setChecked(c.Checked);
    } else if (auto* l = qobject_cast<QLabel*>(w); l && c.OwnItems) {
        l->setText(c.Text);
    }
}

void TCtlBinder::Pull() const
{
    for (const auto& [w, c] : FPairs) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            c->Text = e->text();
        } else if (auto* b = qobject_cast<QComboBox*>(w)) {
            c->Index = b->currentIndex();
            if (!c->OwnItems)
                c->Count = b->count();
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->property("RadioGroup").toBool()) {
            const auto radios = Radios(g);
            c->Index = -1;
            for (int i = 0; i < radios.size(); ++i)
                if (radios[i]->isChecked())
                    c->Index = i;
        } else if (auto* u = qobject_cast<QSpinBox*>(w)) {
            c->Index = u->value();
        } else if (auto* a = qobject_cast<QAbstractButton*>(w); a && a->isCheckable()) {
            c->Checked = a->isChecked();
        }
    }
}
