/*
 * Picks the device texts of each object and works out where they go on the page. Layout gets an
 * object's texts from TextsOf, which chooses by type number between none, one and three, then
 * measures them and shifts their common corner. The wording comes from the caller's TTextOf;
 * StoredTexts makes one that reads through TObjRefs.
 */
#include "pages/TDeviceTexts.h"

#include "KivObj/TKivObj.h"
#include "pages/TObjRefs.h"

namespace {

// Types that name one device; buttons and numeric inputs name up to three.
bool OneDevice(int type)
{
    switch (type) {
    case 2: case 3: case 4: case 6: case 8: case 9: case 10: case 12: case 14: case 15: case 16: case 18: case 22:
        return true;
    default:
        return false;
    }
}

bool ThreeDevices(int type)
{
    return type == 13 || type == 20 || type == 23;
}

}

TDeviceTexts::TTextOf TDeviceTexts::StoredTexts(const TDeviceInfo& dev)
{
    // dev is held by reference, so it must outlive the returned function.
    return [&dev](TKivObj& o, int i) { return TObjRefs::Text(o, i, dev); };
}

QStringList TDeviceTexts::TextsOf(TKivObj& obj, const TTextOf& text)
{
    const int type = obj.ObjType;
    if (!OneDevice(type) && !ThreeDevices(type))
        return {};
    if (OneDevice(type))
        return {text(obj, 0)};
    const auto refs = TObjRefs::Of(obj);
    QStringList texts{text(obj, 0)};
    // A reference not in use leaves an empty text in its place: the list keeps three entries, and
    // Layout can index 1 and 2 unchecked.
    for (int i = 1; i < 3; ++i)
        texts << (refs[i].Used && *refs[i].Used ? text(obj, i) : QString());
    return texts;
}

std::vector<TDeviceTexts::TText> TDeviceTexts::Layout(const std::vector<TKivObj*>& objs, const QSize& page,
                                                      const TMeasure& measure, const TTextOf& text)
{
    std::vector<TText> out;
    for (TKivObj* o : objs) {
        const QStringList texts = TextsOf(*o, text);
        if (texts.isEmpty())
            continue;
        int x = o->Left;
        int y = o->Top;
        const QSize first = measure(texts[0]);
        const int h = first.height();
        if (texts.size() == 1) {
            // Only moved up and left: a place left of or above the picture stays.
            if (y + h > page.height())
                y = page.height() - h;
            if (x + first.width() > page.width())
                x = page.width() - first.width();
            out.push_back({texts[0], {x, y}});
            continue;
        }
        // Room for three lines with a pixel between them: at h = 20 on a page 480 high, a start
        // below 418 is moved up to 418.
        if (y + 3 * h + 2 > page.height())
            y = page.height() - 3 * h - 2;
        if (x + first.width() > page.width())
            x = page.width() - first.width();
        out.push_back({texts[0], {x, y}});
        if (!texts[1].isEmpty())
            out.push_back({texts[1], {x, y + measure(texts[1]).height() + 1}});
        // Placed by its own line number, so it stays on the third line even when the second is
        // empty.
        if (!texts[2].isEmpty())
            out.push_back({texts[2], {x, y + 2 * measure(texts[2]).height() + 2}});
    }
    return out;
}
