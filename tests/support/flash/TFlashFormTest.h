// The updater's window under test: its seams answered, the simulated boot loader on the port.
#pragma once

#include "flash/FlashUi.h"
#include "flash/TForm1.h"
#include "support/WaitUntil.h"
#include "support/flash/TSimBootLoader.h"

#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The window with its seams answered: messages are recorded, questions get Answer.
class TFlashFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sim.Ok());
        FlashUi::SetMsgHook([this](const FlashUi::TMsgCall& call) {
            Messages.append(call.Text);
            if (call.Kind == FlashUi::TMsgKind::Question && OnAsk)
                OnAsk(call.Text);
            return Answer;
        });
        FlashUi::SetFileHook([this](const QString& filter) {
            Filters.append(filter);
            return NextFile;
        });
        FlashUi::SetPortHook([this](const QStringList& ports) {
            Ports = ports;
            return Sim.PortPath();
        });
    }
    void TearDown() override { FlashUi::ResetHooks(); }

    std::unique_ptr<TForm1> Make(const QStringList& args = {}, TFlashTimes times = {300, 300, 0})
    {
        return std::make_unique<TForm1>(args, times);
    }
    void Browse(TForm1& form, const QString& path)
    {
        NextFile = path;
        form.Button2->click();
    }
    // Presses Update and waits until Close is enabled again.
    void Update(TForm1& form)
    {
        form.Button3->click();
        ASSERT_TRUE(WaitUntil([&] { return form.Button1->isEnabled(); }, 10000));
    }

    TSimBootLoader Sim;
    QStringList Messages;
    QStringList Filters;
    QStringList Ports;
    QString NextFile;
    bool Answer = true;
    std::function<void(const QString& question)> OnAsk;  // runs while a question is open
};
