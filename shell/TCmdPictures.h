#pragma once
#include <QIcon>
#include <QString>

// The 16 x 16 pictures of the tool buttons, drawn at run time so the editor needs no
// picture files for its own controls. A name without a picture gets a lettered tile.
class TCmdPictures final {
public:
    static QIcon Picture(const QString& buttonName);
};
