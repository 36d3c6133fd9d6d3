#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <map>

// A panel's memory as the simulated panel keeps it: only what was written or preloaded is
// held, in extents of consecutive bytes; everything else reads as erased flash (0xFF).
// Extents never overlap or touch, so each is one stretch that was written.
class TSimMemory final {
public:
    static constexpr uint8_t Erased = 0xFF;

    // Stores bytes from address on; bytes that would pass the top of the 32-bit address
    // space are not stored (false then).
    bool Write(uint32_t address, QByteArrayView bytes);
    // n bytes from address on, Erased where nothing was stored.
    QByteArray Read(uint32_t address, qsizetype n) const;
    // Bytes stored from begin up to, not including, end.
    qsizetype WrittenIn(uint32_t begin, uint32_t end) const;
    // Everything stored, by start address, and its byte count.
    const std::map<uint32_t, QByteArray>& Extents() const { return FExtents; }
    qsizetype Written() const;
    void Clear() { FExtents.clear(); }

private:
    std::map<uint32_t, QByteArray> FExtents;  // start address -> bytes
};
