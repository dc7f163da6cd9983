#pragma once
// The reader link of the program: the OMRAPI library over USB, the serial command link
// over the serial port.
#include "window/window_model.h"

namespace tarvel {

// capture: every run keeps NAME.cap beside its data file (off with --no-capture).
ReaderLinkFactory standardReaderLinkFactory(bool capture = true);

} // namespace tarvel
