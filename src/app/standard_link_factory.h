#pragma once
// The reader link of the program: the OMRAPI library over USB, the serial command link
// over the serial port.
#include "app/main_window.h"

namespace tarvel {

// capture: every run keeps NAME.cap beside its data file (off with --no-capture).
ReaderLinkFactory standardReaderLinkFactory(bool capture = true);

} // namespace tarvel
