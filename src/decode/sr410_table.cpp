#include "decode/decoders.h"

namespace tarvel {

std::string SR410_Ts_Coz(const DecodeContext& /*ctx*/, const IsaretTablosu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string SR410_Hr_Coz(const DecodeContext& /*ctx*/, const IsaretTablosu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string SR410_Ts_Coz_Coklu(const DecodeContext& /*ctx*/, const IsaretTablosu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/, int16_t /*Araligi*/)
{
    return {};
}

std::string SR410_Hr_Coz_Coklu(const DecodeContext& /*ctx*/, const IsaretTablosu& /*marks*/, int16_t /*x1*/, int16_t /*x2*/, int16_t /*y1*/, int16_t /*y2*/, int16_t /*t*/, std::string_view /*Cozx*/, std::string_view /*YonuX*/)
{
    return {};
}

} // namespace tarvel
