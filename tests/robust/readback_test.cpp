// Existing data files that are not what the run writes, read back through tarvel-run:
// what a crash or a full disk leaves (a last line cut short, a tail of zero bytes, an
// empty file) and hostile contents (binary, no line end at all, one line of 10 MB).
// Each is counted, continues its counters by the usual rule, gets the next record on a
// line of its own, and never crashes or hangs the run.
#include "robust_support.h"

#include "common/textutil.h"

#include <random>

namespace tarvel::robust {
namespace {

const std::string kCutMessage = "Veri dosyasının son satırı eksik: ";

// Lines as the read-back counts them: CR, LF and CR LF each end one; bytes after the
// last line end make one more line.
int linesIn(const std::string& bytes)
{
    tarvel::LineReader reader(bytes);
    int n = 0;
    for (std::string_view line; reader.next(line);) ++n;
    return n;
}

std::string records(int from, int to)
{
    std::string text;
    for (int n = from; n <= to; ++n) text += recordOf(n, n) + "\r\n";
    return text;
}

struct ReadBackCase {
    const char* name;
    std::string existing;
    int counter; // the SIRA value the read-back offers for the next sheet
    bool cut;    // the operator is told that the last line is not whole
};

TEST(ReadBack, DataFilesLeftByACrashOrHostileContents)
{
    std::mt19937 random(1234);
    std::string binary(64 * 1024, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    binary.back() = 'x'; // ends inside a line

    const ReadBackCase cases[] = {
        // Two whole records and the first 7 bytes of the third: three lines; SIRA of the
        // cut line is "000", so the counter starts again at 1.
        {"cut inside SIRA", records(1, 2) + recordOf(3, 3).substr(0, 7), 1, true},
        // Cut after SIRA: the counter goes on from it.
        {"cut after SIRA", records(1, 2) + recordOf(3, 3).substr(0, 13), 4, true},
        // A tail of zero bytes (a file extended but never written): one more line,
        // SIRA holds no number, the counter starts again at 1.
        {"zero bytes", records(1, 2) + std::string(20, '\0'), 1, true},
        // An empty file: nothing counted, the counter starts at 1, no line to end.
        {"empty", "", 1, false},
        // CR alone ends a line: the file is whole.
        {"CR at the end", records(1, 2) + recordOf(3, 3) + "\r", 4, false},
        {"binary", binary, 1, true},
        {"no line end", std::string(100000, 'A'), 1, true},
        // SIRA takes characters 5 to 10 of the one line: 777777.
        {"10 MB line", std::string(10 * 1024 * 1024, '7'), 777778, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        copyProgramFolder("usb", tmp / "program");
        writeFile(tmp / "EXAM.dat", c.existing);
        const int n = linesIn(c.existing);
        writeFile(tmp / "answers.txt", "y\n" + std::to_string(c.counter) + "\nn\n");
        writeFile(tmp / "deck.txt", deckOf(5000, 1));
        const RunResult r = runTarvel(
            tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
            {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string()});
        ASSERT_FALSE(r.timedOut) << "hung";
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
        EXPECT_EQ(r.out, "sheets=1 records=" + std::to_string(n + 1) + " errors=0\n");
        EXPECT_NE(r.err.find("kağıt sayısı : " + std::to_string(n) + "\n"), std::string::npos);
        EXPECT_EQ(r.err.find(kCutMessage) != std::string::npos, c.cut);
        if (c.cut) {
            EXPECT_NE(r.err.find(kCutMessage + std::to_string(n) + ". satır\n"), std::string::npos);
        }
        EXPECT_NE(r.err.find("(Artan numaralar) [" + std::to_string(c.counter) + "]"), std::string::npos);
        // Nothing of the old file is lost; a cut line is ended before the new record.
        EXPECT_EQ(readFile(tmp / "EXAM.dat"), c.existing + (c.cut ? "\r\n" : "") + recordOf(5000, c.counter) + "\r\n");
    }
}

} // namespace
} // namespace tarvel::robust
