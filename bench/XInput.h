#pragma once
// Input sent through the X server, as a user's comes: the server makes the events (the
// XTEST extension's fake input), the window system's thread reads them, the window manager
// sees them. None where the platform is not X or the server has no such extension.
#include <QGuiApplication>
#include <QPoint>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/uio.h>

class TXInput {
public:
    // The input of this process's X connection, or null.
    static TXInput* Get()
    {
        static const std::unique_ptr<TXInput> input = Make();
        return input.get();
    }

    void Move(QPoint global) { Fake(MotionNotify, 0, global); }
    void Button(bool press) { Fake(press ? ButtonPress : ButtonRelease, 1); }
    // Whether the keyboard has the key (a keysym: 0xff0d Return, 0xffe3 Control_L, 'v').
    bool Key(uint32_t keysym, bool press)
    {
        const uint8_t code = Code(keysym);
        if (!code)
            return false;
        Fake(press ? KeyPress : KeyRelease, code);
        return true;
    }

private:
    enum : uint8_t { KeyPress = 2, KeyRelease = 3, ButtonPress = 4, ButtonRelease = 5, MotionNotify = 6 };
    enum : uint8_t { FakeInput = 2 };

    TXInput(xcb_connection_t* c, xcb_window_t root) : FConn(c), FRoot(root) {}

    static xcb_extension_t* Extension()
    {
        static xcb_extension_t id = {"XTEST", 0};
        return &id;
    }

    static std::unique_ptr<TXInput> Make()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return nullptr;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, Extension());
        if (!ext || !ext->present)
            return nullptr;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!screen)
            return nullptr;
        return std::unique_ptr<TXInput>(new TXInput(c, screen->root));
    }

    // The request as the protocol lays it out: 36 bytes, the header filled in by xcb.
    void Fake(uint8_t type, uint8_t detail, QPoint at = {})
    {
        struct {
            uint8_t Major, Minor;
            uint16_t Length;
            uint8_t Type, Detail, Pad0[2];
            uint32_t Time;
            uint32_t Root;
            uint8_t Pad1[8];
            int16_t X, Y;
            uint8_t Pad2[7];
            uint8_t Device;
        } request;
        static_assert(sizeof request == 36);
        std::memset(&request, 0, sizeof request);
        request.Type = type;
        request.Detail = detail;
        request.Root = type == MotionNotify ? FRoot : 0;
        request.X = int16_t(at.x());
        request.Y = int16_t(at.y());
        static const xcb_protocol_request_t kind = {2, Extension(), FakeInput, 1};
        iovec parts[4] = {};
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        xcb_send_request(FConn, 0, parts + 2, &kind);
        xcb_flush(FConn);
    }

    uint8_t Code(uint32_t keysym)
    {
        // Asked of the server once: a round trip in a measured round is not the user's.
        const auto known = FCodes.find(keysym);
        if (known != FCodes.end())
            return known->second;
        const xcb_setup_t* setup = xcb_get_setup(FConn);
        const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            FConn, xcb_get_keyboard_mapping(FConn, uint8_t(first), uint8_t(count)), nullptr);
        if (!map)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        const int per = map->keysyms_per_keycode;
        uint8_t code = 0;
        for (int k = 0; k < count && !code; ++k)
            if (per > 0 && syms[k * per] == keysym)
                code = uint8_t(first + k);
        std::free(map);
        FCodes[keysym] = code;
        return code;
    }

    xcb_connection_t* FConn;
    xcb_window_t FRoot;
    std::map<uint32_t, uint8_t> FCodes;
};
