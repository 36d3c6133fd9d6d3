/*
 * Builds request texts for the panel and turns reply texts back into checked bytes. Request
 * gathers the binary frame, appends the check byte and only then spells it out in hex; Decode goes
 * the other way and verifies the same check. Decode proves only that a frame is intact, so the
 * length a command needs comes separately from ReplySize, before fields are read through
 * TPanelReply.
 */
#include "link/TPanelFrame.h"

namespace {

const char HexDigits[] = "0123456789ABCDEF";

void AppendHex(QByteArray& text, uint8_t b)
{
    text.append(HexDigits[b >> 4]);
    text.append(HexDigits[b & 0x0F]);
}

// Upper-case hex digit value, -1 for anything else (lower case included).
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The sum wraps at 8 bits, and a sum of 0 gives 0x100, which the cast turns into 0. For station 1
// and command '2' (0x32) the sum is 0x33 and the check byte 0xCD.
uint8_t TPanelFrame::CheckByte(QByteArrayView bytes)
{
    uint8_t sum = 0;
    for (char c : bytes)
        sum = uint8_t(sum + uint8_t(c));
    return uint8_t(0x100 - sum);
}

QByteArray TPanelFrame::Request(uint8_t station, char command, uint32_t address, QByteArrayView data,
                                int length)
{
    QByteArray bytes;
    bytes.append(char(station));
    bytes.append(command);
    switch (command) {
    case CmdEnd:
    case CmdIdentify:
        break;
    case CmdSetBaud:
        if (data.size() != 1)
            return {};
        bytes.append(data.data(), 1);
        break;
    case CmdWrite:
    case CmdRead:
        // The length travels as one byte and also sets how much of data is copied, so it is
        // checked before either use. Data longer than the length is accepted and its tail is not
        // sent.
        if (length < 1 || length > MaxBlock || (command == CmdWrite && data.size() < length))
            return {};
        // address most significant byte first
        bytes.append(char(address >> 24));
        bytes.append(char(address >> 16));
        bytes.append(char(address >> 8));
        bytes.append(char(address));
        bytes.append(char(length));
        if (command == CmdWrite)
            bytes.append(data.data(), length);
        break;
    default:
        return {};
    }
    // The check covers the binary bytes, not their hex digits or the colon. An end request to
    // station 1 becomes ":0132CD" and CR LF.
    bytes.append(char(CheckByte(bytes)));

    QByteArray text;
    text.reserve(1 + 2 * bytes.size() + 2);
    text.append(':');
    for (char b : std::as_const(bytes))
        AppendHex(text, uint8_t(b));
    text.append("\r\n");
    return text;
}

QByteArray TPanelFrame::SetBaudRequest(uint8_t station, int rate)
{
    const char code = char(BaudCode(rate));
    return Request(station, CmdSetBaud, 0, QByteArrayView(&code, 1), 1);
}

TPanelFrame::TError TPanelFrame::Decode(QByteArrayView text, QByteArray& bytes)
{
    bytes.clear();
    if (text.size() > MaxReplyText)
        return TError::TooLong;
    // The size test comes first because the two index expressions need at least two characters.
    if (text.size() < 2 || text[text.size() - 2] != '\r' || text[text.size() - 1] != '\n')
        return TError::Cut;
    const qsizetype digits = text.size() - 2;
    if (digits % 2 != 0)
        return TError::Cut;
    bytes.reserve(digits / 2);
    for (qsizetype i = 0; i < digits; i += 2) {
        const int hi = DigitValue(text[i]);
        const int lo = DigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) {
            // Emptied on each failure, so a caller never sees a partly decoded frame.
            bytes.clear();
            return TError::BadHex;
        }
        bytes.append(char(hi << 4 | lo));
    }
    if (bytes.size() < 3) {
        bytes.clear();
        return TError::TooShort;
    }
    // The check byte of all bytes before it must equal the last byte: the sum is then zero.
    if (CheckByte(QByteArrayView(bytes).first(bytes.size() - 1)) != uint8_t(bytes.back())) {
        bytes.clear();
        return TError::BadCheck;
    }
    return TError::Ok;
}

// A read of 32 bytes needs 7 + 32 + 1 = 40 reply bytes, which is 80 digits plus CR LF and so fits
// MaxReplyText.
int TPanelFrame::ReplySize(char command, int length)
{
    switch (command) {
    case CmdRead:
        return 7 + length + 1;  // station, command, 5 bytes not examined, data, check
    case CmdIdentify:
        return 21 + 1;          // bytes 0-20, check
    case CmdSetBaud:
        return 3 + 1;           // station, command, code echo, check
    default:
        return 3;               // station, command, check
    }
}

uint8_t TPanelFrame::BaudCode(int rate)
{
    switch (rate) {
    case 19200: return 1;
    case 38400: return 2;
    case 57600: return 3;
    case 115200: return 4;
    // Any rate not listed, 9600 included, is sent as code 0.
    default: return 0;
    }
}

uint8_t TPanelFrame::ModelByte(uint8_t modelCode)
{
    // Codes 10 to 15 all map to index 3. Code 1 is the only one that sets the memory option,
    // giving 0x11; code 2 gives 0x07.
    static const uint8_t Index[16] = {0, 1, 7, 8, 2, 3, 4, 9, 5, 6, 3, 3, 3, 3, 3, 3};
    const uint8_t code = modelCode & 0x0F;
    const uint8_t memOption = code == 1 ? 1 : 0;
    return uint8_t(memOption << 4 | Index[code]);
}

const char* TPanelFrame::ErrorText(TError e)
{
    switch (e) {
    case TError::Ok: return "ok";
    case TError::Cut: return "frame cut short";
    case TError::TooLong: return "frame too long";
    case TError::BadHex: return "not a hexadecimal digit";
    case TError::TooShort: return "frame too short";
    case TError::BadCheck: return "wrong check byte";
    }
    return "?";
}

QByteArray TPanelReply::ReadData(int n) const
{
    // The extra 1 keeps the check byte from being returned as data.
    if (n < 0 || 7 + n + 1 > FBytes.size())
        return {};
    return FBytes.mid(7, n);
}
