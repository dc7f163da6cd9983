// Label lists: a field whose alphabet is a list of labels, each ended by "~", was
// decoded with a substitute alphabet; its value is turned back into the labels here.
#include "decode/alphabets.h"
#include "decode/decoders.h"

#include <vector>

namespace tarvel {

std::string expandLabels(const DecodeContext& ctx, const std::string& value, const std::string& Harf)
{
    if (Harf.find('~') == std::string::npos) return value;
    std::vector<std::string> labels;
    size_t width = 0;
    for (size_t start = 0, end;
         labels.size() < alphabet::kMaxLabels && (end = Harf.find('~', start)) != std::string::npos; start = end + 1) {
        labels.emplace_back(Harf, start, end - start);
        width = std::max(width, labels.back().size());
    }
    for (std::string& label : labels) label.resize(width, ' ');

    std::string out;
    for (const char c : value) {
        if (ctx.BosIsareti.size() == 1 && ctx.BosIsareti[0] == c) {
            out.append(width, ' ');
            continue;
        }
        const size_t p = alphabet::kChars80.find(c);
        // A character outside the alphabet, or one naming a choice that has no label,
        // is an invalid mark.
        if (p == std::string_view::npos || p >= labels.size()) {
            for (size_t i = 0; i < width; ++i) out += ctx.HataIsareti;
            continue;
        }
        out += labels[p];
    }
    return out;
}

} // namespace tarvel
