#pragma once
// USB_Hazirla: opens the USB reader through OMRAPI and sets it up for reading (the
// reading method, 48 columns per line, the back-side unit, the imprinter). Run at the
// start of every USB reading run and after every reader error the run goes on after.
#include "common/operator.h"
#include "link/usb/omrapi.h"
#include "settings/settings.h"

#include <string>

namespace tarvel {

// What the device word CihazBilgisi says, read by the digits of its hexadecimal text
// counted from the right: 1st "F" a connection error, 5th "1" a back-side reading
// unit, 7th "1" an imprinter. A digit the text is too short to have is absent.
struct CihazBilgisiDigits {
    bool connectionError = false;
    bool backUnit = false;
    bool imprinter = false;
};
CihazBilgisiDigits readCihazBilgisi(int32_t word);

// Results: MakineAdi (the model name, 16 bytes, also shown in "Label12") and
// ArkaSensorVar. No to either of its questions ends the program: throws ProgramEnd.
void USB_Hazirla(OmrApi& api, const Settings& settings, Operator& op, std::string& MakineAdi, bool& ArkaSensorVar);

} // namespace tarvel
