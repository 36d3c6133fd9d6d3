#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The panel's ASCII frame: ":" + upper-case hex pairs of the frame bytes + check byte + CR LF.
// Frame bytes: station, command character, [address (4 bytes, most significant first),
// length], [data]. The check byte makes the 8-bit sum of all bytes zero.
class TPanelFrame final {
public:
    enum : char { CmdWrite = '0', CmdRead = '1', CmdEnd = '2', CmdIdentify = '3', CmdSetBaud = '4' };
    static constexpr int MaxBlock = 32;        // data bytes of one write or read
    static constexpr int MaxReplyText = 200;   // characters after ":" up to and including CR LF
    static constexpr uint8_t ErrorBit = 0x80;  // in a reply's command byte

    enum class TError {
        Ok,
        Cut,        // no CR LF at the end, or an odd number of digits
        TooLong,    // more than MaxReplyText characters
        BadHex,     // a character that is not "0"-"9" or "A"-"F"
        TooShort,   // fewer than station, command and check byte
        BadCheck,   // bytes do not sum to zero
    };

    // Two's complement of the 8-bit sum: the one place the check byte is computed.
    static uint8_t CheckByte(QByteArrayView bytes);

    // Request text for a command. Write and read carry address and length (1-32), write
    // also the data; set-baud carries its one code byte in data; end and identify nothing.
    // Returns an empty array for a length out of range or data shorter than the length.
    static QByteArray Request(uint8_t station, char command, uint32_t address = 0,
                              QByteArrayView data = {}, int length = 0);
    static QByteArray SetBaudRequest(uint8_t station, int rate);

    // Decodes the text after ":" up to and including CR LF into the frame bytes (station
    // first, check byte last): the one place the check byte is verified.
    static TError Decode(QByteArrayView text, QByteArray& bytes);

    // Reply bytes (station first, check byte last) a command needs before its fields may
    // be read: a shorter reply is refused rather than read past its end.
    static int ReplySize(char command, int length = 0);

    static uint8_t BaudCode(int rate);
    // Model code of the identify reply (low four bits used) -> panel model index in the low
    // four bits and memory option in the high four bits.
    static uint8_t ModelByte(uint8_t modelCode);

    static const char* ErrorText(TError e);
};

// One checked reply. Bytes are counted from the station byte (byte 0).
class TPanelReply final {
public:
    TPanelReply() = default;
    explicit TPanelReply(QByteArray bytes) : FBytes(std::move(bytes)) {}

    int Size() const { return int(FBytes.size()); }
    uint8_t Station() const { return At(0); }
    uint8_t Command() const { return At(1); }
    bool IsError() const { return (Command() & TPanelFrame::ErrorBit) != 0; }
    // Byte i of the reply, 0 past the end (callers check Size against ReplySize first).
    uint8_t At(int i) const { return i >= 0 && i < FBytes.size() ? uint8_t(FBytes[i]) : 0; }
    uint16_t Word(int i) const { return uint16_t(At(i) << 8 | At(i + 1)); }  // high byte first
    uint32_t Long(int i) const { return uint32_t(Word(i)) << 16 | Word(i + 2); }
    // Data of a read reply: n bytes from byte 7, empty when the reply is shorter.
    QByteArray ReadData(int n) const;
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};
