// Any bytes as an existing data file: the read-back counts its lines as CR, LF and
// CR LF end them, continues the counter from the last line with a number, collects the
// kind "G" values, and on Yes to the append question leaves the file as it was, with a
// line end added only when its last line had none.
#include "common/program_end.h"
#include "common/textutil.h"
#include "run/output_files.h"
#include "support/scripted_operator.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path& dataFile()
{
    static const std::filesystem::path file = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "tarvel-fuzz-XXXXXX").string();
        return std::filesystem::path(mkdtemp(templ.data())) / "EXAM.dat";
    }();
    return file;
}

int32_t linesIn(std::string_view bytes)
{
    tarvel::LineReader reader(bytes);
    int32_t n = 0;
    for (std::string_view line; reader.next(line);) ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(dataFile(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // R (4), Q (2), G (3): "Q" fields count when a line is split.
    auto p = std::make_unique<tarvel::Program>();
    p->layout.AlanSayisi = 3;
    const char* kinds[] = {"R", "Q", "G"};
    const char* widths[] = {"4", "2", "3"};
    for (int i = 1; i <= 3; ++i) {
        p->layout.AlanTuru.set(i, kinds[i - 1]);
        p->layout.KayitUzunlugu.set(i, widths[i - 1]);
    }
    p->state.DosyaAdi = dataFile().string();
    tarvel::ScriptedOperator op;
    op.answer(tarvel::Answer::Yes);
    tarvel::OutputFiles files;
    try {
        tarvel::DosyalariAc(*p, op, files);
    } catch (const tarvel::ProgramEnd&) {
        std::abort(); // an existing regular file always opens for appending
    }
    files.closeAll();

    const int32_t n = linesIn(bytes);
    if (p->state.KagitSayisi != n) std::abort();
    const std::string& counter = p->tables.ArtanNumara[1];
    if (counter.empty() || counter.size() > 17) std::abort();
    for (size_t i = 0; i < counter.size(); ++i)
        if (!(counter[i] >= '0' && counter[i] <= '9') && !(i == 0 && counter[i] == '-')) std::abort();
    if (p->tables.KayitliDegerler.size() > static_cast<size_t>(n) + 1) std::abort();
    // Told about a cut last line exactly when there is one.
    const bool cut = !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
    if (op.messages().size() != (cut ? 1u : 0u)) std::abort();

    std::ifstream in(dataFile(), std::ios::binary);
    std::stringstream after;
    after << in.rdbuf();
    if (after.str() != bytes + (cut ? "\r\n" : "")) std::abort();
    return 0;
}
