#pragma once
#include "shell/TVhm.h"

#include <QApplication>

#include <memory>

// An editor's main window shown as at start-up and named "KivEditor" in its questions, with
// interval auto-save every autoSaveMinutes (0: auto-save off).
inline std::unique_ptr<TVhm> ShownEditor(int autoSaveMinutes)
{
    auto v = std::make_unique<TVhm>();
    v->show();
    QApplication::processEvents();
    v->AppTitle = QStringLiteral("KivEditor");
    v->AutoSave = autoSaveMinutes > 0;
    v->SaveTimeInterval = autoSaveMinutes > 0 ? autoSaveMinutes : -1;
    return v;
}
