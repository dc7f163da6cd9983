#pragma once
// The commands a serial reader takes, in one table: the link's reset and set-up, the
// reading cycle's commands for each sheet, the reject, and what the recording and the
// replaying links tell apart. Each is the bytes before the CR that Port_Yaz adds.
#include <string>
#include <string_view>

namespace tarvel {

// Control characters of the command protocol.
namespace ctl {
inline constexpr char STX = 2;
inline constexpr char ENQ = 5;
inline constexpr char ACK = 6;
inline constexpr char CR = 13;
inline constexpr char DLE = 16;
inline constexpr char DC3 = 19;
inline constexpr char CAN = 24;
} // namespace ctl

namespace serial_command {

using namespace std::string_view_literals;

// Written with octal escapes, which end after three digits whatever letter follows:
// \002 STX, \005 ENQ, \020 DLE, \023 DC3, \030 CAN.

// The reset; the reader answers ACK.
inline constexpr std::string_view kReset = "\030"sv;
// Set-up after the reset: the barcode reader and its area (with Barkod), the front
// face's reading mode, the wait between sheets (followed by BeklemeSuresi), and the
// back face's reading mode (a duplex reader).
inline constexpr std::string_view kBarcodeOn = "\023BA01"sv;
inline constexpr std::string_view kBarcodeArea = "\023BA10999000"sv;
inline constexpr std::string_view kFrontStart = "\020S"sv;
inline constexpr std::string_view kEveryWindow = "\002/\r*"sv;
inline constexpr std::string_view kFrontEnd = "\020Q"sv;
inline constexpr std::string_view kWaitTime = "\023M1"sv;
inline constexpr std::string_view kBackStart = "/\020S"sv;
inline constexpr std::string_view kBackEnd = "/\020Q"sv;
// A reading window: this head ("/" in front for the back face), then STX and the
// window text.
inline constexpr std::string_view kWindowHead = "\020W"sv;

// Each sheet: its status, its timing lines, the front face's field lines (the SR-410:
// its mark table, followed by the line count), the back face's, and the barcode.
inline constexpr std::string_view kStatus = "?"sv;
inline constexpr std::string_view kLineCount = "\005T"sv;
inline constexpr std::string_view kFrontData = "\020R*"sv;
inline constexpr std::string_view kSr410Data = "\020ED001"sv;
inline constexpr std::string_view kBackData = "/\020R*"sv;
inline constexpr std::string_view kBarcode = "\023BA05"sv;
// A bad sheet goes to the reject tray.
inline constexpr std::string_view kReject = "\023R05"sv;

} // namespace serial_command

} // namespace tarvel
