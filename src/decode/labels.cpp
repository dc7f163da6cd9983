#include "decode/decoders.h"

namespace tarvel {

std::string expandLabels(const DecodeContext& /*ctx*/, const std::string& /*value*/, const std::string& /*Harf*/)
{
    return {};
}

} // namespace tarvel
