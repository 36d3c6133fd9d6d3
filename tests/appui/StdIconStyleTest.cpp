// The application's style keeps the icons of dialog buttons and message boxes: the same
// pictures as the style underneath gives, made once.
#include "platform/ui/TStdIconStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

TEST(StdIconStyle, ButtonIconsAreTheStylesOwnMadeOnce)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle::Install();
    auto* kept = qobject_cast<TStdIconStyle*>(QApplication::style());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->baseStyle()->name(), name);
    TStdIconStyle::Install();
    EXPECT_EQ(QApplication::style(), kept) << "installed once";

    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    ASSERT_TRUE(own);
    for (const QStyle::StandardPixmap sp :
         {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_DialogYesButton,
          QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning}) {
        const QIcon first = kept->standardIcon(sp);
        EXPECT_EQ(kept->standardIcon(sp).cacheKey(), first.cacheKey()) << sp;
        for (const int size : {16, 32})
            EXPECT_EQ(first.pixmap(size).toImage(), own->standardIcon(sp).pixmap(size).toImage()) << sp << " " << size;
    }
}
