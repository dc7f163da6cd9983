#pragma once
// USB_Hata: the reader's status codes turned into a message in the interface language,
// the question whether to go on, and the answer to the USB reading cycle.
#include "common/operator.h"
#include "link/usb/omrapi.h"
#include "settings/settings.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tarvel {

struct UsbStatusEntry {
    std::string_view code; // upper-case hexadecimal, no leading zeros
    std::string_view english;
    std::string_view turkish; // Windows-1254, as the message shows it
    bool minor;               // does not stop reading on its own
    bool singleSided;         // ignored for single-sided sheets without a second tray
};

// The status of a reader whose hopper is empty (after the last sheet).
inline constexpr int32_t kEmptyHopperStatus = 0x40110000;

inline constexpr size_t kUsbStatusCount = 87;
std::span<const UsbStatusEntry> usbStatusTable();

// The table entry of a status code, or nothing for a code not in the table.
const UsbStatusEntry* findUsbStatus(int32_t code);

// The message of a code without the question line, Windows-1254: English when Lisan
// is not 0 (the older edition is Turkish in both languages). A code not in the table
// gives its hexadecimal text + " error" / " nolu hata".
std::string usbStatusMessage(int32_t code, int Lisan);

enum UsbStatusAnswer : int {
    kReadThisSheet = 0, // go on with this sheet as if there had been no error
    kNextSheet = 1,     // the cycle ejects this sheet and feeds the next
    kEndRun = 2,        // the run ends; the run's files are closed
};

// Whether USB_Hata asks the operator about a code (otherwise it answers by itself), and
// whether the code means no sheet was fed (the hopper is empty).
bool usbStatusAsks(int32_t code, const Settings& settings);
bool usbStatusFeedsNothing(int32_t code);

// closeRunFiles closes the run's data file, error file and any input file still open;
// called before answering 2. Answer 1 sets the reader up again (USB_Hazirla) except
// after code 1, whose cause is unknown. The set-up may end the program (ProgramEnd).
int USB_Hata(int32_t code, OmrApi& api, const Settings& settings, Operator& op, std::string& MakineAdi,
             bool& ArkaSensorVar, const std::function<void()>& closeRunFiles);

} // namespace tarvel
