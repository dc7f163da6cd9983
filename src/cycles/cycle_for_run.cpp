/*
 * Picks a reading cycle from the settings: USB with Sekonic gets UsbCycle, other USB readers get
 * none, and every other connection gets SerialCycle.
 */
#include "cycles/cycle_for_run.h"

#include "cycles/serial_cycle.h"
#include "cycles/usb_cycle.h"

namespace tarvel {

std::unique_ptr<SheetCycle> cycleForRun(Program& p, Operator& op, OmrApi& api, SerialLink& serial)
{
    if (p.settings.isUsb()) {
        if (!p.settings.isSekonic()) return nullptr;
        return std::make_unique<UsbCycle>(p, op, api, UsbCycle::Options{});
    }
    return std::make_unique<SerialCycle>(p, op, serial);
}

} // namespace tarvel
