#pragma once
#include "platform/ui/UiSeams.h"
#include "support/pages/PageFixture.h"

#include <QApplication>
#include <QBackingStore>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// An open, active page of the generic controller's devices, whose double click opens the
// object dialogs as the editor opens them.
class DialogPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        DevInfo->LoadDevTable(3);
        BeforePageOpens();
        Page = OpenPage(AddPage({}));
        Page->FormActivate(Page);
    }
    // What a test sets before the page is made (its language).
    virtual void BeforePageOpens() {}

    // obj's dialog opened from the page and shown: seen has it, then it is closed unanswered.
    // before has it before it shows.
    void OpenShown(TKivObj* obj, const std::function<void(QDialog&)>& seen,
                   const std::function<void(QDialog&)>& before = nullptr)
    {
        UiSeams::SetExecHook([&](QDialog& d) {
            if (before)
                before(d);
            d.show();
            seen(d);
            return int(QDialog::Rejected);
        });
        Page->OpenObjDlg(obj);
        UiSeams::SetExecHook(nullptr);
    }

    // The dialog of a new object of the kind, as above.
    void OpenShown(int kind, const std::function<void(QDialog&)>& seen,
                   const std::function<void(QDialog&)>& before = nullptr)
    {
        TKivObj* obj = Page->AddObj(TKivObjType(kind), 40, 40);
        ASSERT_TRUE(obj);
        OpenShown(obj, seen, before);
    }

    // A warning asked through the seams as the editor asks it: seen has the box shown, then
    // it is closed unanswered.
    static void AskShown(const QString& text, const QString& caption,
                         const std::function<void(QMessageBox&)>& seen)
    {
        UiSeams::SetMsgBoxHook(nullptr);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            EXPECT_TRUE(box);
            if (!box)
                return;
            seen(*box);
            box->reject();
        });
        UiSeams::MessageBox(text, QMessageBox::Ok, QMessageBox::Warning, caption);
    }

    // A window shown and active, to own the kept message box.
    static std::unique_ptr<QWidget> ActiveOwner()
    {
        auto owner = std::make_unique<QWidget>();
        owner->resize(400, 300);
        owner->show();
        owner->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        return owner;
    }

    // The rounds of the loop a shown window's paints take.
    static void PaintsDone()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The window's picture as the display gets it.
    static QImage Painted(const QWidget& w)
    {
        const QPaintDevice* device = w.backingStore() ? w.backingStore()->paintDevice() : nullptr;
        return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)->copy()
                                                               : QImage();
    }

    THmPage* Page = nullptr;
};
