#pragma once

class QWidget;

// The picture a window is painted into.
namespace WindowPages {
// A window just shown, not painted yet: its picture made at its size and its pages mapped
// at once. The picture of a new window is memory the display server shares, mapped in
// page by page as painting first touches it, each page a fault of its own (dear under a
// hypervisor); painting it whole at the first paint touches every page anyway.
void MapPicture(QWidget& window);
// The window's picture mapped when the window next shows, once it has sized and placed
// itself and before its first paint: as the window system first exposes it.
void MapPictureAtShow(QWidget& window);
// Off, a window's picture is made and mapped by its first paint (the tests' reference).
void SetMapsPictures(bool on);
}
