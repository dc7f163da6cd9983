#include "decode/decoders.h"

namespace tarvel {

std::string USB_Kutu_Coz(const DecodeContext& /*ctx*/, const IsaretTamponu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string USB_Kutu_CozIkili(const DecodeContext& /*ctx*/, const IsaretTamponu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/, int16_t /*Uzunluklar*/)
{
    return {};
}

std::string USB_Ts_Coz(const DecodeContext& /*ctx*/, const IsaretTamponu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string USB_Hr_Coz(const DecodeContext& /*ctx*/, const IsaretTamponu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string USB_Ts_Coz_Coklu(const DecodeContext& /*ctx*/, const IsaretTamponu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string USB_Hr_Coz_Coklu(const DecodeContext& /*ctx*/, const IsaretTamponu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/)
{
    return {};
}

} // namespace tarvel
