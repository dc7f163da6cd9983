// Hostile inputs through tarvel-run on a small deck: layouts, settings files and layout
// names. Each run ends by itself (no crash, no hang), with its exit status and closing
// line, and the records it writes are whole lines of one width.
#include "robust_support.h"

#include <random>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

std::string randomBytes(unsigned seed, size_t n)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Three sheets of the ROBUST deck; every question and input box is answered "n" (No to
// the empty hopper ends the run; "n" is taken as it is by an input box).
RunResult runOn(const TempDir& tmp, const std::string& layout, const std::string& data = "X")
{
    writeFile(tmp / "deck.txt", deckOf(1, 3));
    std::string answers;
    for (int i = 0; i < 1200; ++i) answers += "n\n";
    writeFile(tmp / "answers.txt", answers);
    return runTarvel(tmp.path(),
                     {"--folder", "program", "--layout", layout, "--data", data, "--answers", "answers.txt"},
                     {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string()}, 20s);
}

// The records of the one data file the run wrote in `dir` (its extension comes from the
// settings); all of one width, which is returned (-1: no record).
long recordWidthIn(const fs::path& dir, size_t& records)
{
    records = 0;
    long width = -1;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("X.", 0) != 0) continue;
        // The run's capture beside its data file holds no text records.
        if (e.path().extension() == ".cap") continue;
        for (const auto& r : wholeRecords(readFile(e.path()))) {
            if (width >= 0) {
                EXPECT_EQ(static_cast<long>(r.size()), width) << "records of different widths";
            }
            width = static_cast<long>(r.size());
            ++records;
        }
    }
    return width;
}

struct LayoutCase {
    const char* name;
    std::string text;
    int status;
    std::string out;
    long width;          // every record's width; -2 when not checked beyond being one width
    std::string message; // on standard error
};

TEST(HostileInput, Layouts)
{
    const std::string H = "10=48=5==*==\r\n";
    std::string fields600, counters600;
    for (int i = 1; i <= 600; ++i) {
        fields600 += "01=10=11=15=0=Y=ABCDE=X=C" + std::to_string(i) + "==\r\n";
        counters600 += "01=01=05=10=0=D= =R=S" + std::to_string(i) + "==\r\n";
    }
    const std::string three = "sheets=3 records=3 errors=0\n";
    const std::string timing = "yanlış  10 -  0\nDevam edilecek mi? [y/n]";
    const LayoutCase cases[] = {
        // Numbers beyond 16 bits are not stored: no timing lines, so the sheet's ten
        // lines are wrong and No ends the run before any record.
        {"huge numbers",
         "99999999999999999999=99999999999=99999999999999==*==\r\n01=99999999999=01=99999999=0=D=0123456789=X=NO==\r\n",
         0, "sheets=0 records=0 errors=0\n", -1, timing},
        {"16-bit edges", H + "01=32767=01=32767=0=D=0123456789=X=NO==\r\n01=01=32000=32767=0=Y=AB=X=C==\r\n", 0, three,
         -2, ""},
        {"negative windows", H + "-5=-1=-3=-1=0=D=0123456789=X=NO==\r\n-32768=-32768=-32768=-1=0=Y=AB=X=C==\r\n", 0,
         three, -2, ""},
        {"reversed windows", H + "10=01=04=01=0=D=0123456789=X=NO==\r\n10=01=15=11=0=Y=ABCDE=X=CEVAP==\r\n", 0, three,
         -2, ""},
        {"0 steps", H + "01=10=01=04=0=D0=0123456789=X=NO==\r\n", 0, three, 4, ""},
        {"99 steps", H + "01=10=01=04=0=D99=0123456789=X=NO==\r\n01=10=11=15=0=Y99=ABCDE=X=CEVAP==\r\n", 0, three, -2,
         ""},
        {"99 steps, boxes", H + "01=10=01=15=0=K99=ABCDE=X=KUTU==\r\n", 0, three, -2, ""},
        // 500 fields at most: the lines past 500 are passed over.
        {"600 answer fields", H + fields600, 0, three, 5000, ""},
        {"600 counters", H + counters600, 0, three, 3000, ""},
        {"missing values", H + "01=10\r\n01\r\n=\r\n", 0, three, -2, ""},
        {"header only", "10\r\n", 0, three, 0, ""},
        {"empty file", "", 0, "sheets=0 records=0 errors=0\n", -1, timing},
        {"binary", randomBytes(5, 4096), 0, "sheets=0 records=0 errors=0\n", -1, timing},
        {"no line end", H + "01=10=01=04=0=D=0123456789=X=NO==", 0, three, 4, ""},
        {"1 MB alphabet", H + "01=10=01=04=0=D=" + std::string(1 << 20, 'Q') + "=X=NO==\r\n", 0, three, 4, ""},
        {"labels", H + "01=10=11=15=0=Y=A~B~C~D~E~=X=C==\r\n01=10=11=15=0=Y=~~~~~~~~~~~=X=C==\r\n", 0, three, -2, ""},
        {"binary-coded fields", H + "01=10=01=15=0=K=ABCDE=F=C==\r\n01=10=01=48=0=K=ABCDE=F=C==\r\n", 0, three, 4, ""},
        {"back face only", H + "/01=10=01=04=0=D=0123456789=X=NO==\r\n", 0, three, 4, ""},
        // A layout saved as UTF-8 with its mark is refused.
        {"UTF-8 mark", "\xEF\xBB\xBF" + H + "01=10=01=04=0=D=0123456789=X=NO==\r\n", 2, "", -1,
         "Form dosyası UTF-8 biçiminde kaydedilmiş"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        copyProgramFolder("usb", tmp / "program");
        writeFile(tmp / "program" / "HOSTILE.fmt", c.text);
        const RunResult r = runOn(tmp, "HOSTILE");
        ASSERT_FALSE(r.timedOut) << "hung";
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, c.status) << r.err.substr(0, 1000);
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 1000);
        size_t records = 0;
        const long width = recordWidthIn(tmp.path(), records);
        if (c.width != -2) {
            EXPECT_EQ(width, c.width);
        }
    }
}

struct SettingsCase {
    const char* name;
    std::string text;
    int status;
    std::string out;
    std::string message;
};

TEST(HostileInput, SettingsFiles)
{
    std::string thousand = "2\r\n";
    for (int i = 2; i <= 1000; ++i) thousand += std::to_string(i) + "\r\n";
    std::string huge = "2\r\n", tiny = "2\r\n";
    for (int i = 2; i <= 32; ++i) {
        huge += "99999999999999999999999\r\n";
        tiny += "-1e308\r\n";
    }
    const std::string three = "sheets=3 records=3 errors=0\n";
    const SettingsCase cases[] = {
        // Line 1 unreadable takes a serial connection; COM1 of the program folder is no
        // port, so the run ends at once with the port message.
        {"binary", randomBytes(7, 4096), 1, "sheets=0 records=0 errors=0\n", "Bağlantı noktasını kontrol edin"},
        {"binary after USB", "2\r\n" + randomBytes(8, 4096), 0, three, ""},
        {"1000 lines", thousand, 0, three, ""},
        {"huge numbers", huge, 0, three, ""},
        {"huge negative numbers", tiny, 0, three, ""},
        {"no line end", "2", 0, three, ""},
        {"5 MB line", "2\r\n" + std::string(5 << 20, 'x') + "\r\n", 0, three, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path folder = copyProgramFolder("usb", tmp / "program");
        writeFile(folder / "sekonic.ini", c.text);
        fs::create_symlink("/dev/null", folder / "COM1");
        const RunResult r = runOn(tmp, "ROBUST");
        ASSERT_FALSE(r.timedOut) << "hung";
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, c.status) << r.err.substr(0, 1000);
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 1000);
        size_t records = 0;
        recordWidthIn(tmp.path(), records);
        EXPECT_EQ(records, c.status == 0 ? 3u : 0u);
        EXPECT_EQ(readFile(folder / "sekonic.ini"), c.text); // a run never writes it
    }
}

TEST(HostileInput, LayoutNamesOutsideTheProgramFolderAreMissing)
{
    TempDir tmp;
    const fs::path folder = copyProgramFolder("usb", tmp / "program");
    const std::string layout = readFile(folder / "ROBUST.fmt");
    // Every name below reaches a layout file that is there.
    writeFile(tmp / "OUTSIDE.fmt", layout);
    fs::create_directories(folder / "sub");
    writeFile(folder / "sub" / "INNER.fmt", layout);
    writeFile(folder / "..\\ROBUST.fmt", layout); // a plain file name here, a parent folder on Windows
    writeFile(folder / "a\\b.fmt", layout);
    const std::string names[] = {
        "../OUTSIDE", "sub/INNER", "./ROBUST", "/" + (tmp / "OUTSIDE").string().substr(1), "..\\ROBUST", "a\\b", "..",
        "/",          "\\",        "C:ROBUST",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const RunResult r = runOn(tmp, name);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Dosya bulunamadı."), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(tmp / "X.dat"));
    }
    // The same through the settings' last layout (line 32) when no --layout is given.
    std::string ini = "2\r\n";
    for (int i = 2; i <= 31; ++i) ini += "\r\n";
    writeFile(folder / "sekonic.ini", ini + "../OUTSIDE\r\n");
    writeFile(tmp / "answers.txt", "n\n");
    const RunResult r = runTarvel(tmp.path(), {"--folder", "program", "--data", "X", "--answers", "answers.txt"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("Dosya bulunamadı."), std::string::npos) << r.err;
}

} // namespace
} // namespace tarvel::robust
