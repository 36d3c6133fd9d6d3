#pragma once
#include "platform/ui/UiSeams.h"
#include "projsettings/TKivType.h"
#include "shell/TVhm.h"
#include "shell/TVhmKivType.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

// File > New through the new-project dialog with its first choices taken (a KIV-31S
// panel). The dialog hook stays set: it turns down every other dialog of the test.
inline void NewFromMenu()
{
    TVhm::SelectModel = RunKivType;
    UiSeams::SetExecHook([](QDialog& d) {
        auto* dlg = qobject_cast<TKivType*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        dlg->OkBtn->click();
        return d.result();
    });
    Vhm->MmNew->trigger();
    Settle();
}
