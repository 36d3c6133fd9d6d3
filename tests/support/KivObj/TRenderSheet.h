#pragma once
#include "KivObj/TKivObj.h"

#include <QImage>
#include <memory>
#include <vector>

// Objects placed on a page at one zoom and painted as the page shows them, saved as PNG files
// beside the test program (KivObjRender/) for a person to look at.
class TRenderSheet final {
public:
    explicit TRenderSheet(float zoom = 4) : Zoom(zoom) {}

    const float Zoom;

    // A new object at panel pixel (x, y), owned by the sheet.
    template <typename T> T* Place(int x, int y)
    {
        auto o = std::make_unique<T>();
        T* raw = o.get();
        raw->SetObjSize(Zoom);
        raw->Left = int(x * Zoom);
        raw->Top = int(y * Zoom);
        FKeep.push_back(std::move(o));
        return raw;
    }
    // Sizes an object to w x h panel pixels.
    void Size(TKivObj* o, int w, int h) const;
    // Paints the objects, unselected, on a white page of w x h panel pixels. With monoOnly
    // a pixel other than black or white fails the test.
    QImage Paint(const std::vector<TKivObj*>& objs, int w, int h, bool monoOnly = true) const;
    static void Save(const QImage& img, const char* name);

private:
    std::vector<std::unique_ptr<TKivObj>> FKeep;
};
