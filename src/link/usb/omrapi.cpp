// Placeholder binding: every call fails until the real binding is written.
#include "link/usb/omrapi.h"

namespace tarvel {

struct OmrApi::Binding {};

OmrApi::OmrApi(std::filesystem::path) {}
OmrApi::~OmrApi() = default;
bool OmrApi::loaded() { return false; }
int32_t OmrApi::OMR_OpenDeviceUSB() { return kNotReceived; }
int32_t OmrApi::OMR_CloseDevice() { return kNotReceived; }
int32_t OmrApi::OMR_CancelError() { return kNotReceived; }
int32_t OmrApi::OMR_Reset() { return kNotReceived; }
int32_t OmrApi::OMR_SetReadingMethod(int32_t, int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetNumberOfColumnsToRead(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_GetMachineName(std::string&) { return kNotReceived; }
int32_t OmrApi::OMR_GetDeviceInfo() { return kNotReceived; }
int32_t OmrApi::OMR_SetBackSensorUnit(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SendData(const std::string&) { return kNotReceived; }
int32_t OmrApi::OMR_ReceiveData(std::string&, int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrintPosition(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrintAngle(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrintFontSize(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrintFontPitch(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrinterMode(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetBarcodeReaderUnit(int16_t) { return kNotReceived; }
int32_t OmrApi::OMR_SetBarCodeArea() { return kNotReceived; }
int32_t OmrApi::OMR_SetBarCodeReadType(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_FeedSheet() { return kNotReceived; }
int32_t OmrApi::OMR_GetStatus() { return kNotReceived; }
int32_t OmrApi::OMR_GetMarks(int32_t, IsaretBilgisiBlock&, uint8_t*, size_t) { return kNotReceived; }
int32_t OmrApi::OMR_GetBarcodeInfo(int16_t, int16_t) { return kNotReceived; }
int32_t OmrApi::OMR_GetBarcodeData(int32_t, int16_t, uint8_t*) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrintString(int32_t, const std::string&) { return kNotReceived; }
int32_t OmrApi::OMR_SetPrintOrder(int32_t, int32_t, int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_EjectSheet(int32_t) { return kNotReceived; }
int32_t OmrApi::OMR_MoveHopper(int32_t) { return kNotReceived; }

} // namespace tarvel
