#pragma once
// The reading cycle a run takes over its reader, the same for the real reader and for a
// replayed capture.
#include "common/operator.h"
#include "link/serial/serial_link.h"
#include "link/usb/omrapi.h"
#include "run/program.h"
#include "run/sheet_cycle.h"

#include <memory>

namespace tarvel {

// The USB cycle for "Sekonic" on "USB", the serial cycle otherwise. None for "Nanhao"
// on "USB": there is no USB cycle for it, and Read refuses that combination before a
// run starts.
std::unique_ptr<SheetCycle> cycleForRun(Program& p, Operator& op, OmrApi& api, SerialLink& serial);

} // namespace tarvel
