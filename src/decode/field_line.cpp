#include "decode/decoders.h"

namespace tarvel {

std::string Ts_Coz(const DecodeContext& /*ctx*/, std::string_view /*gelen*/, std::string_view /*SIK*/, std::string_view /*Tersmi*/)
{
    return {};
}

std::string Ts_Coz_Coklu(const DecodeContext& /*ctx*/, std::string_view /*gelen*/, std::string_view /*SIK*/, std::string_view /*Tersmi*/)
{
    return {};
}

std::string Kr_Coz(const DecodeContext& /*ctx*/, std::string_view /*Uz1*/, std::string_view /*Tip*/, std::string_view /*gelen*/, std::string_view /*Harf*/, std::string_view /*Tersmi*/)
{
    return {};
}

std::string Hr_Coz(const DecodeContext& /*ctx*/, std::string_view /*Uz1*/, std::string_view /*Tip*/, std::string_view /*gelen*/, std::string_view /*Harf*/, std::string_view /*Tersmi*/)
{
    return {};
}

} // namespace tarvel
