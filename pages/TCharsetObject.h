#pragma once

// The character set of one installed font; the main window's font list keeps one beside
// each font name.
struct TCharsetObject {
    int Charset = 0;
};
