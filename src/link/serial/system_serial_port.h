#pragma once
// The serial port of the real program on this system: QSerialPort on Linux, the Win32
// communications calls on Windows. Both take the program folder, where Linux looks for
// "COMn" entries.
#ifdef _WIN32
#include "link/serial/win32_serial_port.h"
#else
#include "link/serial/qt_serial_port.h"
#endif

namespace tarvel {

// What the port needs beside it in a program without a window, for that program's life.
#ifdef _WIN32
using SystemSerialPort = Win32SerialPort;
using SystemSerialRuntime = Win32SerialRuntime;
#else
using SystemSerialPort = QtSerialPort;
using SystemSerialRuntime = QtSerialRuntime;
#endif

} // namespace tarvel
