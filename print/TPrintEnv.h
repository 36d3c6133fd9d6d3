#pragma once
#include "pages/TPageEnv.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct PgDataStr;

// What printing reads of the open project: the model, the page blocks, the start-up page
// and the texts the printout quotes. The main window fills it for each print command.
struct TPrintEnv {
    TPageEnv Page;
    const std::vector<std::unique_ptr<PgDataStr>>* Pages = nullptr;  // the normal pages
    const PgDataStr* StartPg = nullptr;                             // none: no start-up page
    QString PrjName;
    QString PgJumpCaption;   // the page-change condition menu item, without "&"
    QString StartPgCaption;  // the start-up page menu item, without "&"
    std::function<QString(int)> Msg;  // message n of the message table
};

// What the print settings dialog chose to print. PgScope 3 prints the normal pages, 1 the
// start-up page.
struct TPrnSettings {
    bool FileName = true;  // the file-name line under the heading
    bool Disp = true;      // each page's picture
    bool Title = true;     // the page title after the page label
    bool PgChx = true;     // the page-change conditions
    bool ObjInf = true;    // the object data listing
    int PgScope = 3;
};
