// Any bytes as a layout file: the loader and the preview finish, stay within the
// 500-field tables and leave every name padded.
#include "layout/layout_loader.h"
#include "support/scripted_operator.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Built once per process, so every input is written to the same F.fmt in one temporary folder
// instead of a new folder per run.
const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "tarvel-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the buffer it is given, which is why templ is a mutable
        // string and its data() is passed.
        return std::filesystem::path(mkdtemp(templ.data()));
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto file = folder() / "F.fmt";
    {
        // The inner block closes the stream, so all bytes reach the file before FmtYukle opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tarvel::Layout layout;
    tarvel::ScriptedOperator op;
    op.m_width = 600;
    op.m_height = 600;
    int windows = 0;
    const auto result = tarvel::FmtYukle(file, layout, op, [&](const std::string&, const std::string&) { ++windows; });
    if (result == tarvel::LoadResult::Loaded) {
        if (layout.AlanSayisi < 0 || layout.AlanSayisi > tarvel::kFieldSlots) std::abort();
        // A loaded layout must report exactly one window callback per field.
        if (windows != layout.AlanSayisi) std::abort();
        for (int i = 1; i <= layout.AlanSayisi; ++i) {
            const std::string& name = layout.AlanAdi[i];
            if (name.size() < 2 || name.compare(name.size() - 2, 2, ": ") != 0) std::abort();
        }
    }
    tarvel::FmtOnizle(folder(), "F", layout, op);
    // The preview may draw at most 21 × 21 points for each of the kFieldSlots slots.
    if (op.points().size() > 21u * 21u * tarvel::kFieldSlots) std::abort();
    return 0;
}
