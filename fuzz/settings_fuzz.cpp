// Any bytes as sekonic.ini: loading never fails, and what OK writes from it loads and
// writes back to the same bytes.
#include "settings/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tarvel::Settings first = tarvel::loadSettingsText(bytes);
    const std::string written = tarvel::settingsText(first);
    tarvel::Settings second = tarvel::loadSettingsText(written);
    if (tarvel::settingsText(second) != written) std::abort();
    return 0;
}
