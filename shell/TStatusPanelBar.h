#pragma once
#include <QList>
#include <QStatusBar>

class QLabel;

// A status bar of fixed-width text panels, addressed by index.
class TStatusPanelBar final : public QStatusBar {
    Q_OBJECT
public:
    TStatusPanelBar(const QString& name, const QList<int>& widths, QWidget* parent);

    int PanelCount() const { return int(FPanels.size()); }
    QLabel* Panel(int i) const;  // none for an index out of range
    QString PanelText(int i) const;
    void SetPanelText(int i, const QString& text);
    void ClearPanels();
    // The panel puts back the paints of its last `looks` texts (4 unless set here).
    void KeepTexts(int i, int looks);

    // A panel is as wide as its texts needed since the panels were last laid out whole (a
    // font change, or all cleared), at least its designed width up to 100 pixels; a
    // narrower window cuts the last ones off rather than growing to fit them.
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Places the panels side by side; measured is the one panel whose text changed (-1:
    // every one is measured again).
    void Relayout(int measured = -1);
    int Need(int i) const;

    QList<QLabel*> FPanels;
    QList<int> FWidths;  // designed widths
    QList<int> FNeeds;   // the most each panel's texts needed since all were measured
    bool FStale = false; // texts set while hidden, not yet laid out
};
