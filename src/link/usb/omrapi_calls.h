#pragma once
// The C calls of the reader maker's USB library OMRAPI, as this program hands them
// over: C linkage, 32-bit numbers by value unless a pointer is named. The binding
// (omrapi.cpp) takes its typed function pointers from these declarations and the
// simulated library (sim/) defines them, so both sides agree on every argument.
//
// On 32-bit Windows the library follows the Windows API calling convention
// (__stdcall); everywhere else there is only one convention.
#include "link/usb/omrapi_sizes.h"

#include <cstdint>

#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define OMRAPI_CALL __stdcall
// A __stdcall export of a library built without a module definition carries its
// decorated name ("_OMR_FeedSheet@0").
inline constexpr bool kDecoratedStdcallNames = true;
#else
#define OMRAPI_CALL
inline constexpr bool kDecoratedStdcallNames = false;
#endif

// The two raw-command calls carry a leading underscore in the library. On Linux the
// C++ names are bound to those symbols here; a Windows library names its exports
// in its module definition, so there the names are matched when it is linked.
#ifdef _WIN32
#define OMRAPI_SYMBOL(name)
#else
#define OMRAPI_SYMBOL(name) __asm__(name)
#endif

extern "C" {

// The three-word block handed to OMR_GetMarks with the mark buffer.
struct OmrIsaretBilgisi {
    int32_t reserved; // 0 before every feed
    int32_t lines;    // lines wanted on entry; the lines the reader found on return
    int32_t columns;  // bytes per line in the buffer, kOmrColumns
};

// The barcode area handed to OMR_SetBarCodeArea; this program always sends zeros
// (the whole sheet).
struct OmrBarcodeArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The record handed to OMR_GetBarcodeData: a one-character text, "e".
struct OmrBarcodeRecord {
    char text[2]; // the character and a terminating zero
};

int32_t OMRAPI_CALL OMR_OpenDeviceUSB(void);
int32_t OMRAPI_CALL OMR_CloseDevice(void);
int32_t OMRAPI_CALL OMR_CancelError(void);
int32_t OMRAPI_CALL OMR_Reset(void);
int32_t OMRAPI_CALL OMR_SetReadingMethod(int32_t method, int32_t option);
int32_t OMRAPI_CALL OMR_SetNumberOfColumnsToRead(int32_t columns);
int32_t OMRAPI_CALL OMR_GetMachineName(uint8_t* buffer);
int32_t OMRAPI_CALL OMR_GetDeviceInfo(void);
int32_t OMRAPI_CALL OMR_SetBackSensorUnit(int32_t* on);
// _OMR_SendData and _OMR_ReceiveData.
int32_t OMRAPI_CALL OmrSendDataCall(const uint8_t* bytes, int32_t* count) OMRAPI_SYMBOL("_OMR_SendData");
int32_t OMRAPI_CALL OmrReceiveDataCall(uint8_t* buffer, int32_t* count) OMRAPI_SYMBOL("_OMR_ReceiveData");
int32_t OMRAPI_CALL OMR_SetPrintPosition(int32_t mm);
int32_t OMRAPI_CALL OMR_SetPrintAngle(int32_t angle);
int32_t OMRAPI_CALL OMR_SetPrintFontSize(int32_t size);
int32_t OMRAPI_CALL OMR_SetPrintFontPitch(int32_t pitch);
int32_t OMRAPI_CALL OMR_SetPrinterMode(int32_t mode);
int32_t OMRAPI_CALL OMR_SetBarcodeReaderUnit(int16_t* unit);
int32_t OMRAPI_CALL OMR_SetBarCodeArea(OmrBarcodeArea* area);
int32_t OMRAPI_CALL OMR_SetBarCodeReadType(int32_t type);
int32_t OMRAPI_CALL OMR_FeedSheet(void);
int32_t OMRAPI_CALL OMR_GetStatus(void);
// Fills kOmrColumns bytes for each of at most info->lines lines; sets info->lines
// to the lines the face has.
int32_t OMRAPI_CALL OMR_GetMarks(int32_t side, OmrIsaretBilgisi* info, uint8_t* buffer);
int32_t OMRAPI_CALL OMR_GetBarcodeInfo(int16_t* a, int16_t* b);
// Copies at most *length bytes of barcode number `number` into buffer.
int32_t OMRAPI_CALL OMR_GetBarcodeData(int32_t number, OmrBarcodeRecord* record, int16_t* length, uint8_t* buffer);
// text: a zero-terminated ANSI text.
int32_t OMRAPI_CALL OMR_SetPrintString(int32_t line, const char* text);
int32_t OMRAPI_CALL OMR_SetPrintOrder(int32_t first, int32_t second, int32_t third);
int32_t OMRAPI_CALL OMR_EjectSheet(int32_t destination);
int32_t OMRAPI_CALL OMR_MoveHopper(int32_t code);

} // extern "C"
