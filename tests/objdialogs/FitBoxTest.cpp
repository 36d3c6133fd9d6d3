// The dialogs' lists: as wide as their longest entry, like the toolkit's lists sized to
// their contents, without building a drop-down view for each change of their entries.
#include "objdialogs/DlgWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Compares the boxes DlgWidgets::Box makes with plain QComboBoxes: their size hints, their blank
// entries, and the moment their drop-down view appears. Each case's Change runs on both boxes, so
// the expected size comes from Qt itself and not from pixel counts that vary with style and font.
struct TFitCase {
    const char* Name;
    std::function<void(QComboBox&)> Change;
};

QIcon Icon()
{
    // A QPixmap needs the running application, so the icon is made inside the case's Change and
    // not while the table is initialised.
    QPixmap p(16, 16);
    p.fill(Qt::black);
    return QIcon(p);
}

const TFitCase FitCases[] = {
    {"empty", [](QComboBox&) {}},
    {"blank entries", [](QComboBox& b) { b.addItems({QString(), QString()}); }},
    {"texts", [](QComboBox& b) { b.addItems({"1", "Unsigned decimal", "BCD"}); }},
    {"Chinese", [](QComboBox& b) { b.addItems({QString::fromUtf8("數值長度"), QString::fromUtf8("字")}); }},
    {"renamed",
     [](QComboBox& b) {
         // The entry count stays the same here; a width measured only on adding or removing would
         // be too narrow.
         b.addItems({"a", "b"});
         b.setItemText(1, "A much longer entry than before");
     }},
    {"shortened",
     [](QComboBox& b) {
         // The longest entry shrinks, so a width that only ever grows would fail.
         b.addItems({"A much longer entry than before", "b"});
         b.setItemText(0, "a");
     }},
    {"removed",
     [](QComboBox& b) {
         b.addItems({"short", "A much longer entry"});
         b.removeItem(1);
     }},
    {"cleared",
     [](QComboBox& b) {
         b.addItems({"A much longer entry"});
         b.clear();
     }},
    {"icons",
     [](QComboBox& b) {
         // The icon size set on the box, 48 pixels, counts for the entry that has an icon, not the
         // pixmap's own 16.
         b.setIconSize(QSize(48, 16));
         b.addItem(Icon(), "lamp");
         b.addItem("A plain entry");
     }},
    {"contents length",
     [](QComboBox& b) {
         // The minimum length is a floor; the second entry exceeds it and must still widen the
         // box.
         b.setMinimumContentsLength(12);
         b.addItems({"COM1", "A port name longer than twelve"});
     }},
    {"editable",
     [](QComboBox& b) {
         b.setEditable(true);
         b.addItems({"1", "22", "333"});
     }},
};

TEST(FitBox, MeasuresAsAListSizedToItsContents)
{
    for (const TFitCase& c : FitCases) {
        SCOPED_TRACE(c.Name);
        QWidget host;
        QComboBox* box = DlgWidgets::Box(&host, "Box", 0);
        // Declared after host, so it is destroyed first and leaves host's children; the other way
        // round host would delete an object on the stack.
        QComboBox toolkit(&host);
        toolkit.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c.Change(*box);
        c.Change(toolkit);
        EXPECT_EQ(box->sizeHint(), toolkit.sizeHint());
        EXPECT_EQ(box->minimumSizeHint(), toolkit.minimumSizeHint());
        // Another font measures again.
        QFont big = host.font();
        big.setPointSize(big.pointSize() + 6);
        // Both boxes inherit the font from host, so one call changes both.
        host.setFont(big);
        EXPECT_EQ(box->sizeHint(), toolkit.sizeHint());
    }
}

// A list made with its blank entries holds them as entries added one by one would be: the
// same data and flags each, the first one current.
TEST(FitBox, BlankEntriesAsAddedOneByOne)
{
    // With 0 entries the current index is -1; from 1 on, the first entry becomes current.
    for (int count : {0, 1, 4}) {
        SCOPED_TRACE(count);
        QWidget host;
        QComboBox* box = DlgWidgets::Box(&host, "Box", count);
        QComboBox one(&host);
        for (int i = 0; i < count; ++i)
            one.addItem(QString());
        ASSERT_EQ(box->count(), one.count());
        EXPECT_EQ(box->currentIndex(), one.currentIndex());
        for (int i = 0; i < count; ++i) {
            const QModelIndex a = box->model()->index(i, 0), b = one.model()->index(i, 0);
            // itemData holds every role that is set, so an entry with an extra or absent role
            // differs even if both look blank.
            EXPECT_EQ(box->model()->itemData(a), one.model()->itemData(b));
            EXPECT_EQ(box->model()->flags(a), one.model()->flags(b));
        }
    }
}

TEST(FitBox, ChangingEntriesBuildsNoDropDownView)
{
    QWidget host;
    QComboBox* box = DlgWidgets::Box(&host, "Box", 4);
    box->addItems({"one", "two"});
    box->setItemText(0, "A longer first entry");
    box->removeItem(1);
    // The view is a descendant of the box once it exists, so finding none shows that the changes
    // above did not create it.
    EXPECT_EQ(box->findChild<QAbstractItemView*>(), nullptr);
    box->showPopup();  // the user's click still opens it
    EXPECT_NE(box->findChild<QAbstractItemView*>(), nullptr);
    box->hidePopup();
}

}
