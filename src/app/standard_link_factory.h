#pragma once
// The reader link of the program: the OMRAPI library over USB, the serial command link
// over the serial port.
#include "app/main_window.h"

namespace tarvel {

ReaderLinkFactory standardReaderLinkFactory();

} // namespace tarvel
