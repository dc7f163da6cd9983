// Power cuts explored, not guessed. A reading run is made once with every change to its
// files recorded through the file layer (writes, syncs, cuts, files made, renamed and
// removed, folder syncs) and with the moments its records were shown. From that record
// the test builds the states a power cut can leave: after every step; for each file,
// its synced bytes and any subset of the writes since its last sync, the last one torn
// (cut short anywhere, or its length there but zeros); the folder's changes since its last sync
// lost from any point on. The next run's recovery is run on each state (appending one
// sheet), and the files are checked:
// - only whole records are counted, in order, each with its own counter, and the new
//   record continues them;
// - every record shown before the cut is there;
// - the capture holds every sheet of the data file, and reads without damage;
// - the bytes of an unfinished record (of the data file, the error file, the capture)
//   are kept in NAME.torn exactly once;
// - a Replace leaves either the old files whole in place or kept as NAME.1 byte for
//   byte with the new run's files beside them, never a mix.
// The search is bounded by a count and a time; the number of states explored is printed.
#include "common/cp1254.h"
#include "common/operator.h"
#include "common/program_end.h"
#include "common/text1254.h"
#include "platform/os_file.h"
#include "readers/capture_file.h"
#include "readers/standard_reader_link.h"
#include "robust_support.h"
#include "run/reading_run.h"
#include "settings/settings_file.h"
#include "support/file_watch.h"
#include "support/usb_sim.h"

#include <map>
#include <set>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

constexpr size_t kStateLimit = 6000;
constexpr auto kTimeLimit = 150s;
constexpr size_t kStatesAtLeast = 1000;
constexpr int kRecoverySheet = 900;
// Choices of one file's unsynced writes beyond which they are sampled, not all tried.
constexpr size_t kChoicesPerState = 48;

using Files = std::map<std::string, std::string>; // name in the folder -> bytes

Files readFolder(const fs::path& folder)
{
    Files files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path());
    return files;
}

void writeFolder(const fs::path& folder, const Files& files)
{
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) writeFile(folder / name, bytes);
}

// The operator of a run: Yes or No to the append question (No confirmed), the offered
// counter, No to the empty hopper; every message kept, every record shown counted.
class RunOperator : public Operator {
public:
    Answer appendAnswer = Answer::Yes;
    std::function<void()> onShown;
    std::vector<std::string> messages;

    void message(const std::string& text, Icon) override { messages.push_back(text); }
    Answer question(const std::string& text, Buttons, Icon) override
    {
        if (text.find("kağıt sayısı"_cp) != std::string::npos) return appendAnswer;
        return text.find("saklanacak"_cp) != std::string::npos ? Answer::Yes : Answer::No;
    }
    std::string inputBox(const std::string&, const std::string&, const std::string& defaultText) override
    {
        return defaultText;
    }
    std::filesystem::path chooseDataFile(const FileChoiceRequest&) override { return {}; }
    void setText(const std::string& control, const std::string&) override
    {
        if ((control == "Label2(0)" || control == "Label2(3)") && onShown) onShown();
    }
    void setVisible(const std::string&, bool) override {}
    void setRunning(bool) override {}
    void clearPreview() override {}
    void plot(int, int, Rgb) override {}
    int previewWidthTwips() const override { return 6000; }
    int previewHeightTwips() const override { return 8000; }
    void pumpEvents() override {}
};

// A step of the recorded run: a change to a file, or the records shown so far.
struct Step {
    FileEvent event;
    bool shown = false;
    int records = 0, errors = 0; // when shown
};

class StepRecorder : public FileWatch {
public:
    std::vector<Step> steps;
    int records = 0, errors = 0;
    void seen(const FileEvent& e) override { steps.push_back({e}); }
    // A cut is what this test makes; the run's syncs are recorded, not made.
    Sync beforeSync(const fs::path&) override { return Sync::Skip; }
};

// Syncs left out: a recovery is checked in the same process, never cut.
class NoSyncs : public FileWatch {
public:
    void seen(const FileEvent&) override {}
    Sync beforeSync(const fs::path&) override { return Sync::Skip; }
};

// The files of a folder as a power cut may leave them, built from the recorded steps.
class DiskModel {
public:
    explicit DiskModel(const Files& start)
    {
        for (const auto& [name, bytes] : start) {
            m_durableDir[name] = m_current[name] = static_cast<int>(m_nodes.size());
            m_nodes.push_back({bytes, bytes, {}});
        }
    }

    void apply(const FileEvent& e, const fs::path& folder)
    {
        const std::string name = nameIn(e.path, folder);
        if (name.empty() && e.kind != FileEvent::Kind::FolderSynced) return; // outside the folder
        switch (e.kind) {
        case FileEvent::Kind::Made: {
            const int node = static_cast<int>(m_nodes.size());
            m_nodes.push_back({});
            m_current[name] = node;
            m_dirOps.push_back({DirOp::Put, name, {}, node});
            break;
        }
        case FileEvent::Kind::Wrote: change(name, {false, e.offset, e.bytes}); break;
        case FileEvent::Kind::Cut: change(name, {true, e.offset, {}}); break;
        case FileEvent::Kind::Synced: {
            Node& n = m_nodes[static_cast<size_t>(m_current.at(name))];
            n.durable = n.now;
            n.pending.clear();
            break;
        }
        case FileEvent::Kind::Renamed: {
            const std::string to = nameIn(e.to, folder);
            const int node = m_current.at(name);
            m_current.erase(name);
            m_current[to] = node;
            m_dirOps.push_back({DirOp::Rename, name, to, node});
            break;
        }
        case FileEvent::Kind::Removed:
            m_current.erase(name);
            m_dirOps.push_back({DirOp::Remove, name, {}, -1});
            break;
        case FileEvent::Kind::FolderSynced:
            if (e.path != folder) return;
            m_durableDir = m_current;
            m_dirOps.clear();
            break;
        }
    }

    // Every state a power cut now may leave (sampled where there are too many).
    std::vector<Files> states(std::mt19937& random) const
    {
        std::vector<Files> out;
        for (size_t kept = 0; kept <= m_dirOps.size(); ++kept) {
            std::map<std::string, int> dir = m_durableDir;
            for (size_t i = 0; i < kept; ++i) {
                const DirOp& op = m_dirOps[i];
                if (op.kind == DirOp::Put) dir[op.name] = op.node;
                if (op.kind == DirOp::Rename) {
                    dir.erase(op.name);
                    dir[op.to] = op.node;
                }
                if (op.kind == DirOp::Remove) dir.erase(op.name);
            }
            std::vector<std::pair<std::string, std::vector<std::string>>> choices;
            size_t product = 1;
            for (const auto& [name, node] : dir) {
                choices.push_back({name, contentsOf(m_nodes[static_cast<size_t>(node)])});
                product *= choices.back().second.size();
            }
            auto pick = [&](const std::vector<size_t>& at) {
                Files f;
                for (size_t i = 0; i < choices.size(); ++i) f[choices[i].first] = choices[i].second[at[i]];
                out.push_back(std::move(f));
            };
            if (product <= kChoicesPerState) {
                std::vector<size_t> at(choices.size(), 0);
                for (size_t k = 0; k < product; ++k) {
                    pick(at);
                    for (size_t i = 0; i < at.size() && ++at[i] == choices[i].second.size(); ++i) at[i] = 0;
                }
            } else {
                for (size_t k = 0; k < kChoicesPerState; ++k) {
                    std::vector<size_t> at;
                    for (const auto& c : choices) at.push_back(random() % c.second.size());
                    pick(at);
                }
            }
        }
        return out;
    }

    // The file as it stands for the run (no cut).
    std::string now(const std::string& name) const
    {
        const auto it = m_current.find(name);
        return it == m_current.end() ? std::string() : m_nodes[static_cast<size_t>(it->second)].now;
    }

private:
    struct Change {
        bool cut;
        uint64_t at;
        std::string bytes;
    };
    struct Node {
        std::string durable, now;
        std::vector<Change> pending;
    };
    struct DirOp {
        enum Kind { Put, Rename, Remove } kind;
        std::string name, to;
        int node;
    };

    static std::string nameIn(const fs::path& path, const fs::path& folder)
    {
        return path.parent_path() == folder ? path.filename().string() : std::string();
    }

    static void applyChange(std::string& bytes, const Change& c)
    {
        if (c.cut) {
            bytes.resize(static_cast<size_t>(c.at));
            return;
        }
        if (bytes.size() < c.at + c.bytes.size()) bytes.resize(static_cast<size_t>(c.at) + c.bytes.size(), '\0');
        bytes.replace(static_cast<size_t>(c.at), c.bytes.size(), c.bytes);
    }

    void change(const std::string& name, Change c)
    {
        Node& n = m_nodes[static_cast<size_t>(m_current.at(name))];
        applyChange(n.now, c);
        n.pending.push_back(std::move(c));
    }

    // The synced bytes with any subset of the later changes (all subsets of up to four,
    // else every run of the first ones), the last write of each also torn.
    static std::vector<std::string> contentsOf(const Node& n)
    {
        std::set<std::string> out;
        const size_t p = n.pending.size();
        std::vector<std::vector<size_t>> subsets;
        if (p <= 4) {
            for (size_t mask = 0; mask < (size_t{1} << p); ++mask) {
                std::vector<size_t> s;
                for (size_t i = 0; i < p; ++i)
                    if (mask & (size_t{1} << i)) s.push_back(i);
                subsets.push_back(s);
            }
        } else {
            for (size_t k = 0; k <= p; ++k) {
                std::vector<size_t> s;
                for (size_t i = 0; i < k; ++i) s.push_back(i);
                subsets.push_back(s);
            }
        }
        for (const auto& s : subsets) {
            std::string bytes = n.durable;
            for (size_t i = 0; i + 1 < s.size(); ++i) applyChange(bytes, n.pending[s[i]]);
            if (s.empty()) {
                out.insert(bytes);
                continue;
            }
            const Change& last = n.pending[s.back()];
            std::string whole = bytes;
            applyChange(whole, last);
            out.insert(whole);
            if (last.cut || last.bytes.size() < 2) continue;
            const size_t n = last.bytes.size();
            // Cut anywhere: after its first byte, inside it, inside its closing CR LF.
            for (size_t keep : {size_t{1}, n / 3, n / 2, 2 * n / 3, n - 2, n - 1}) {
                if (keep == 0 || keep >= n) continue;
                std::string torn = bytes;
                applyChange(torn, {false, last.at, last.bytes.substr(0, keep)});
                out.insert(torn);
            }
            std::string zeros = bytes; // the length reached the device, the bytes did not
            applyChange(zeros, {false, last.at, std::string(last.bytes.size(), '\0')});
            out.insert(zeros);
        }
        return {out.begin(), out.end()};
    }

    std::vector<Node> m_nodes;
    std::map<std::string, int> m_durableDir, m_current;
    std::vector<DirOp> m_dirOps;
};

struct Sheet {
    int id; // 0: a bad sheet (a front timing-mark error), no data record
};

struct Scenario {
    Scenario(const char* name_, bool wide_, bool tray_, Answer append_, std::vector<Sheet> sheets_)
        : name(name_), wide(wide_), tray(tray_), append(append_), sheets(std::move(sheets_))
    {
    }
    const char* name;
    bool wide;     // a 50 kB field in every record
    bool tray;     // a second output tray: bad sheets go to the error file
    Answer append; // the run's answer to the append question
    std::vector<Sheet> sheets;
    Files start; // the folder before the run
    // Filled from the start: the data file's whole records and unfinished bytes, the
    // error file's, the capture's.
    int records = 0;
    std::string dataTail, errorTail, captureTail;
};

class CrashStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_program = copyProgramFolder("usb", m_tmp / "program");
        m_wideProgram = copyProgramFolder("usb", m_tmp / "wide-program");
        std::string layout = readFile(m_wideProgram / "ROBUST.fmt");
        layout += "01=01=16=16=0=D=" + wide() + "=H=WIDE==\r\n";
        writeFile(m_wideProgram / "ROBUST.fmt", layout);
        writeFile(m_program / "sekonic.ini", "2\r\n0\r\n1\r\n");
        writeFile(m_wideProgram / "sekonic.ini", "2\r\n0\r\n1\r\n");
    }

    static std::string wide()
    {
        std::string w(50000, ' ');
        for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<char>('A' + i % 26);
        return w;
    }

    static std::string deckText(const std::vector<Sheet>& sheets)
    {
        std::string deck;
        for (const Sheet& s : sheets) deck += s.id == 0 ? std::string("sheet\nstatus 41120003\n") : sheetText(s.id);
        return deck;
    }

    std::string record(const Scenario& s, int id, int counter) const
    {
        return recordOf(id, counter) + (s.wide ? wide() : std::string());
    }

    // One run in `folder` on the sheets; every change goes to `watch`.
    struct Ran {
        ReadResult result = ReadResult::RunEnded;
        bool ended = false; // the program would have ended
        int32_t records = 0;
        std::vector<std::string> messages;
    };
    Ran run(const Scenario& s, const fs::path& folder, const std::vector<Sheet>& sheets, Answer append,
            FileWatch& watch, const std::function<void(const Program&)>& shown = nullptr)
    {
        m_sim.deck(deckText(sheets));
        m_sim.start();
        Program p;
        p.folder = s.wide ? m_wideProgram : m_program;
        p.settings = loadSettings(p.folder / "sekonic.ini");
        p.settings.CiftCikisTepsisi = s.tray ? 1 : 0;
        p.fileWatch = &watch;
        RunOperator op;
        op.appendAnswer = append;
        if (shown) op.onShown = [&] { shown(p); };
        StandardReaderLink link(p, op);
        Ran r;
        try {
            r.result = ReadCommand(p, op, link, "ROBUST", folder / "EXAM");
        } catch (const ProgramEnd&) {
            r.ended = true;
        }
        r.records = p.state.KagitSayisi;
        r.messages = op.messages;
        return r;
    }

    // The sheets of a capture's bytes, by the reference run's capture of the same sheets;
    // nothing when the bytes are no capture. `whole` gets where its whole records end.
    std::optional<std::vector<int>> captureSheets(const std::string& bytes, uint64_t* whole = nullptr,
                                                  bool* damaged = nullptr) const
    {
        CaptureReader r;
        if (r.openBytes(bytes)) return std::nullopt;
        std::vector<int> ids;
        CaptureSheet sheet;
        CaptureReader::Next n;
        while ((n = r.next(sheet)) == CaptureReader::Next::Sheet) {
            const auto it = std::find(m_refSheets.begin(), m_refSheets.end(), sheet);
            ids.push_back(it == m_refSheets.end() ? -1 : m_refIds[static_cast<size_t>(it - m_refSheets.begin())]);
        }
        if (whole) *whole = r.wholeLength();
        if (damaged) *damaged = n == CaptureReader::Next::Damaged;
        return ids;
    }

    // The capture of every sheet any scenario reads, for telling sheets apart.
    void reference(const std::vector<Sheet>& sheets)
    {
        TempDir ref;
        NoSyncs none;
        const Scenario plain("reference", false, false, Answer::Yes, {});
        run(plain, ref.path(), sheets, Answer::Yes, none);
        CaptureReader r;
        const std::optional<FileError> err = r.open(ref / "EXAM.dat.cap");
        ASSERT_FALSE(err) << err->description;
        CaptureSheet sheet;
        for (const Sheet& s : sheets) {
            ASSERT_EQ(r.next(sheet), CaptureReader::Next::Sheet);
            m_refSheets.push_back(sheet);
            m_refIds.push_back(s.id);
        }
    }

    // The data or error file's lines: the whole records (each checked by `valid`) and
    // the bytes after them.
    static std::pair<std::vector<std::string>, std::string> split(const std::string& bytes,
                                                                  const std::function<bool(const std::string&)>& valid)
    {
        std::vector<std::string> lines;
        size_t at = 0;
        for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
            if (!valid(bytes.substr(at, end - at))) break;
            lines.push_back(bytes.substr(at, end - at));
        }
        return {lines, bytes.substr(at)};
    }

    // A data record's sheet and counter, when it is the whole record of that sheet.
    struct Record {
        int id = -1, counter = -1;
    };
    Record recordIn(const Scenario& s, const std::string& line) const
    {
        if (line.size() < kRecordWidth) return {};
        const int id = std::atoi(line.substr(0, 4).c_str());
        const int counter = std::atoi(line.substr(4, 6).c_str());
        return line == record(s, id, counter) ? Record{id, counter} : Record{};
    }
    bool isRecord(const Scenario& s, const std::string& line) const { return recordIn(s, line).id > 0; }

    std::string errorRecord(const Scenario& s) const
    {
        return std::string(kRecordWidth, '*') + (s.wide ? std::string(50000, '*') : std::string());
    }

    void explore(Scenario& s);
    void check(const Scenario& s, const Files& state, int shownRecords, int shownErrors);

    TempDir m_tmp;
    fs::path m_program, m_wideProgram;
    test::SimSession m_sim;
    std::vector<CaptureSheet> m_refSheets;
    std::vector<int> m_refIds;
    std::mt19937 m_random{4951};
    size_t m_states = 0;
    size_t m_skipped = 0;
    std::set<size_t> m_seen;
    Clock::time_point m_began = Clock::now();
    std::map<std::string, size_t> m_perScenario;
};

void CrashStates::check(const Scenario& s, const Files& state, int shownRecords, int shownErrors)
{
    auto has = [&](const std::string& name) { return state.count(name) != 0; };
    auto at = [&](const std::string& name) { return has(name) ? state.at(name) : std::string(); };
    const fs::path folder = m_tmp / ("state" + std::to_string(m_states));
    writeFolder(folder, state);
    NoSyncs none;
    const Ran r = run(s, folder, {{kRecoverySheet}}, Answer::Yes, none);
    const Files after = readFolder(folder);
    auto got = [&](const std::string& name) { return after.count(name) ? after.at(name) : std::string(); };
    fs::remove_all(folder);

    ASSERT_FALSE(r.ended) << (r.messages.empty() ? "" : r.messages.back());
    ASSERT_EQ(r.result, ReadResult::RunEnded);
    for (const std::string& m : r.messages)
        EXPECT_EQ(m.find("notu dosyaya uymuyor"_cp), std::string::npos) << "a note that fits no file: " << m;

    // Kept aside as NAME.1 (Replace), byte for byte, or not at all: never a mix.
    const bool replaced = after.count("EXAM.dat.1") != 0;
    if (s.append == Answer::No) {
        for (const char* name : {"EXAM.dat", "EXAM.dat.hat", "EXAM.dat.cap"}) {
            const std::string kept = std::string(name) + ".1";
            EXPECT_EQ(after.count(kept) != 0, replaced) << kept;
            if (replaced) {
                EXPECT_EQ(got(kept), s.start.at(name)) << kept << " is not the old file byte for byte";
            } else {
                EXPECT_EQ(got(name).substr(0, s.start.at(name).size()), s.start.at(name))
                    << name << " lost part of the old batch";
            }
        }
        EXPECT_EQ(after.count("EXAM.dat.2"), 0u);
    }
    const bool fresh = s.append == Answer::No ? replaced : s.start.count("EXAM.dat") == 0;
    if (s.append == Answer::Yes && fresh) {
        // A new data file never starts beside an old batch's files: they are kept.
        for (const char* name : {"EXAM.dat.hat", "EXAM.dat.cap"}) {
            if (s.start.count(name)) {
                EXPECT_EQ(got(std::string(name) + ".1"), s.start.at(name)) << name << " was not kept byte for byte";
            }
        }
    }

    // Whole records in order, their counters one after another; the new one continues
    // them.
    const std::string data = got("EXAM.dat");
    const auto [lines, rest] = split(data, [&](const std::string& l) { return isRecord(s, l); });
    EXPECT_EQ(rest, "") << "bytes after the whole records";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(static_cast<int>(lines.size()), r.records) << "counted other than the whole records";
    std::vector<Record> records;
    for (const std::string& l : lines) records.push_back(recordIn(s, l));
    EXPECT_EQ(records.back().id, kRecoverySheet);
    EXPECT_EQ(records.back().counter, records.size() == 1 ? 1 : records[records.size() - 2].counter + 1)
        << "the counter does not continue the whole records";
    const int whole = static_cast<int>(lines.size()) - 1;
    std::vector<int> ids;
    for (int i = 0; i < whole; ++i) {
        ids.push_back(records[static_cast<size_t>(i)].id);
        if (i > 0) {
            EXPECT_LT(ids[static_cast<size_t>(i) - 1], ids.back()) << "records out of order";
            EXPECT_EQ(records[static_cast<size_t>(i)].counter, records[static_cast<size_t>(i) - 1].counter + 1);
        }
    }
    // Every record shown before the cut (a Replace shows none before its renames).
    const int before = fresh ? 0 : s.records;
    if (s.append == Answer::Yes || replaced) {
        EXPECT_GE(whole - before, shownRecords) << "a record shown before the cut is gone";
    }
    // The error file: whole error records only, every one shown there.
    const std::string errors = got("EXAM.dat.hat");
    const auto [errorLines, errorRest] = split(errors, [&](const std::string& l) { return l == errorRecord(s); });
    EXPECT_EQ(errorRest, "") << "bytes after the error file's whole records";
    if (fresh) {
        EXPECT_GE(static_cast<int>(errorLines.size()), shownErrors);
    }

    // The capture: readable to its end, and every sheet of the data file in it.
    uint64_t captureWhole = 0;
    bool damaged = false;
    const auto sheets = captureSheets(got("EXAM.dat.cap"), &captureWhole, &damaged);
    ASSERT_TRUE(sheets.has_value()) << "the capture is no capture";
    EXPECT_FALSE(damaged) << "the capture has a torn tail after the recovery";
    const std::set<int> captured(sheets->begin(), sheets->end());
    for (int id : ids) EXPECT_TRUE(captured.count(id)) << "sheet " << id << " is not in the capture";
    EXPECT_TRUE(captured.count(kRecoverySheet));

    // Unfinished bytes kept once: what NAME.torn held before the run, the tail the run
    // found, and the tail of this state when it is a new one.
    auto tornOnce = [&](const char* file, const std::string& startTail, const std::string& stateTail) {
        const std::string torn = std::string(file) + ".torn";
        const std::string before = s.start.count(torn) ? s.start.at(torn) : std::string();
        const std::string expected = before + startTail + (stateTail == startTail ? std::string() : stateTail);
        EXPECT_EQ(got(torn), expected) << torn << " does not hold every unfinished record once";
    };
    auto dataTail = [&](const std::string& bytes) {
        return split(bytes, [&](const std::string& l) { return isRecord(s, l); }).second;
    };
    auto errorTail = [&](const std::string& bytes) {
        return split(bytes, [&](const std::string& l) { return l == errorRecord(s); }).second;
    };
    tornOnce("EXAM.dat", s.dataTail, dataTail(at("EXAM.dat")));
    tornOnce("EXAM.dat.hat", s.errorTail, errorTail(at("EXAM.dat.hat")));
    uint64_t stateWhole = 0;
    const std::string stateCapture = at("EXAM.dat.cap");
    const auto stateSheets = captureSheets(stateCapture, &stateWhole);
    if (has("EXAM.dat.cap") && !stateSheets && !stateCapture.empty()) {
        // No whole head yet: kept aside whole, never read as a capture.
        bool kept = false;
        for (const auto& [name, bytes] : after)
            kept = kept || (name.starts_with("EXAM.dat.cap.") && bytes == stateCapture);
        EXPECT_TRUE(kept) << "a capture without its head was not kept aside";
        tornOnce("EXAM.dat.cap", s.captureTail, s.captureTail);
    } else {
        tornOnce("EXAM.dat.cap", s.captureTail, stateCapture.substr(static_cast<size_t>(stateWhole)));
    }
}

void CrashStates::explore(Scenario& s)
{
    SCOPED_TRACE(s.name);
    // What the folder holds before the run: whole records and unfinished bytes.
    {
        const auto [lines, rest] = split(s.start.count("EXAM.dat") ? s.start.at("EXAM.dat") : "",
                                         [&](const std::string& l) { return isRecord(s, l); });
        s.records = static_cast<int>(lines.size());
        s.dataTail = rest;
        uint64_t whole = 0;
        if (s.start.count("EXAM.dat.cap") && captureSheets(s.start.at("EXAM.dat.cap"), &whole))
            s.captureTail = s.start.at("EXAM.dat.cap").substr(static_cast<size_t>(whole));
    }
    if (s.append == Answer::No) {
        // The old files, whole, as Replace must keep them.
        s.start["EXAM.dat"].resize(s.start["EXAM.dat"].size() - s.dataTail.size());
        s.dataTail.clear();
    }

    const fs::path folder = m_tmp / "run";
    fs::remove_all(folder);
    writeFolder(folder, s.start);
    StepRecorder recorder;
    int shownRecords = 0, shownErrors = 0;
    const Ran r = run(s, folder, s.sheets, s.append, recorder, [&](const Program& p) {
        recorder.steps.push_back({{}, true, p.state.KagitSayisi, p.state.HataliSayisi});
    });
    ASSERT_FALSE(r.ended);
    ASSERT_EQ(r.result, ReadResult::RunEnded);
    const int firstRecords = s.append == Answer::Yes ? s.records : 0;
    size_t steps = 0;

    DiskModel model(s.start);
    const size_t statesBefore = m_states;
    auto explorePoint = [&] {
        for (const Files& state : model.states(m_random)) {
            size_t h = 0;
            for (const auto& [name, bytes] : state) h = h * 31 + std::hash<std::string>{}(name + '\0' + bytes);
            h = h * 31 + static_cast<size_t>(shownRecords) * 7 + static_cast<size_t>(shownErrors);
            if (!m_seen.insert(h).second) continue;
            if (m_states >= kStateLimit || Clock::now() - m_began > kTimeLimit) {
                ++m_skipped;
                continue;
            }
            ++m_states;
            SCOPED_TRACE("state " + std::to_string(m_states) + " after step " + std::to_string(steps));
            check(s, state, shownRecords, shownErrors);
            if (HasFailure()) {
                for (const auto& [name, bytes] : state)
                    std::cout << "  " << name << ": " << bytes.size() << " bytes" << std::endl;
                return false;
            }
        }
        return true;
    };
    if (!explorePoint()) return;
    for (const Step& step : recorder.steps) {
        ++steps;
        if (step.shown) {
            shownRecords = step.records - firstRecords;
            shownErrors = step.errors;
            continue;
        }
        model.apply(step.event, folder);
        if (!explorePoint()) return;
    }
    m_perScenario[s.name] = m_states - statesBefore;
    fs::remove_all(folder);
}

TEST_F(CrashStates, EveryStateAPowerCutCanLeaveRecoversWithNothingLostOrCountedTwice)
{
    auto sheets = [](int first, int last, std::initializer_list<int> bad = {}) {
        std::vector<Sheet> out;
        for (int id = first; id <= last; ++id) {
            out.push_back({id});
            if (std::find(bad.begin(), bad.end(), id) != bad.end()) out.push_back({0});
        }
        return out;
    };
    // The reference capture of every sheet the scenarios read.
    std::vector<Sheet> all = sheets(1, 40);
    for (int id : {77, kRecoverySheet, 0}) all.push_back({id});
    reference(all);
    ASSERT_FALSE(HasFailure());

    // Folders as earlier runs leave them, made by real runs.
    auto folderAfter = [&](const Scenario& s, const std::vector<Sheet>& sheets) {
        TempDir d;
        NoSyncs none;
        run(s, d.path(), sheets, Answer::Yes, none);
        return readFolder(d.path());
    };
    Scenario fresh("a new data file", false, false, Answer::Yes, sheets(1, 12));

    Scenario appended("appending after unfinished records", false, false, Answer::Yes, sheets(7, 15));
    appended.start = folderAfter(appended, sheets(1, 3));
    // A record and a capture record cut short by an earlier run, with its note.
    const std::string whole = appended.start["EXAM.dat"];
    const std::string unfinished = recordOf(77, 4).substr(0, 9);
    appended.start["EXAM.dat"] = whole + unfinished;
    appended.start["EXAM.dat.jrn"] =
        journalText({whole.size(), kRecordWidth + 2, JournalNote::kNone, 0, whole.substr(whole.size() - 32), {}});
    // No EXAM.dat.torn yet: the run makes it. The capture's has earlier tails.
    appended.start["EXAM.dat.cap"] += encodeCaptureSheet(m_refSheets[40]).substr(0, 30);
    appended.start["EXAM.dat.cap.torn"] = "earlier";

    Scenario replaced("Replace with a second tray", false, true, Answer::No, sheets(11, 18, {11, 14}));
    replaced.start = folderAfter(replaced, sheets(1, 3, {1, 3}));

    // An old batch's error file and capture beside a data file that is gone: kept aside
    // as the new one starts.
    Scenario leftovers("a new data file beside an old batch's files", false, true, Answer::Yes, sheets(21, 28, {22}));
    leftovers.start = folderAfter(leftovers, sheets(1, 2, {1}));
    leftovers.start.erase("EXAM.dat");

    Scenario wideRecords("records of 50 kB", true, false, Answer::Yes, sheets(4, 9));
    wideRecords.start = folderAfter(wideRecords, sheets(1, 3));

    for (Scenario* s : {&fresh, &appended, &replaced, &leftovers, &wideRecords}) {
        explore(*s);
        ASSERT_FALSE(HasFailure());
    }
    std::cout << m_states << " crash states explored, 0 violations";
    for (const auto& [name, n] : m_perScenario) std::cout << "; " << name << ": " << n;
    std::cout << " (" << m_skipped << " left for the bounds, "
              << std::chrono::duration<double>(Clock::now() - m_began).count() << " s)" << std::endl;
    RecordProperty("states", std::to_string(m_states));
    EXPECT_GE(m_states, kStatesAtLeast) << "too few states in the time given";
}

// Every record goes to the device before it is shown and counted, in the order a power
// cut needs: the sheet's capture record, then the note, then the record itself.
TEST_F(CrashStates, EachRecordReachesTheDeviceInOrderBeforeItIsShown)
{
    TempDir folder;
    StepRecorder recorder;
    Scenario s("a new data file", false, true, Answer::Yes, {{1}, {0}, {2}, {3}});
    run(s, folder.path(), s.sheets, Answer::Yes, recorder, [&](const Program& p) {
        recorder.steps.push_back({{}, true, p.state.KagitSayisi, p.state.HataliSayisi});
    });
    using K = FileEvent::Kind;
    const std::vector<std::pair<K, std::string>> good = {{K::Wrote, "EXAM.dat.cap"}, {K::Synced, "EXAM.dat.cap"},
                                                         {K::Wrote, "EXAM.dat.jrn"}, {K::Synced, "EXAM.dat.jrn"},
                                                         {K::Wrote, "EXAM.dat"},     {K::Synced, "EXAM.dat"}};
    const std::vector<std::pair<K, std::string>> bad = {{K::Wrote, "EXAM.dat.cap"},     {K::Synced, "EXAM.dat.cap"},
                                                        {K::Wrote, "EXAM.dat.hat.jrn"}, {K::Synced, "EXAM.dat.hat.jrn"},
                                                        {K::Wrote, "EXAM.dat.hat"},     {K::Synced, "EXAM.dat.hat"}};
    // The steps since the last record shown, in order, hold the expected ones in order.
    auto inOrder = [](const std::vector<FileEvent>& events, const std::vector<std::pair<K, std::string>>& expected) {
        size_t at = 0;
        for (const FileEvent& e : events)
            if (at < expected.size() && e.kind == expected[at].first && e.path.filename() == expected[at].second) ++at;
        return at == expected.size();
    };
    std::vector<FileEvent> since;
    int records = 0, errors = 0, shown = 0;
    for (const Step& step : recorder.steps) {
        if (!step.shown) {
            since.push_back(step.event);
            continue;
        }
        if (step.records > records) {
            EXPECT_TRUE(inOrder(since, good)) << "record " << step.records;
        }
        if (step.errors > errors) {
            EXPECT_TRUE(inOrder(since, bad)) << "error record " << step.errors;
        }
        if (step.records > records || step.errors > errors) {
            ++shown;
            since.clear();
        }
        records = step.records;
        errors = step.errors;
    }
    EXPECT_EQ(records, 3);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(shown, 4);
}

// A sync the device fails is a write that failed: for a record or its note, the
// operator reads "Dosya yazma hatası", the sheet is not counted, nothing of its record
// stays, and the run ends; for the capture, the operator is told once and the run goes
// on without it. No sync is tried twice.
TEST_F(CrashStates, ASyncTheDeviceFailsIsAFailedWrite)
{
    struct Failing : FileWatch {
        std::string file;
        int failAt = 0;
        std::map<std::string, int> syncs;
        void seen(const FileEvent&) override {}
        Sync beforeSync(const fs::path& path) override
        {
            const int n = ++syncs[path.filename().string()];
            return path.filename() == file && n == failAt ? Sync::Fail : Sync::Skip;
        }
    };
    struct Case {
        const char* file;
        int failAt; // the sync of that file that fails
        int records;
        int syncsOfTheFile;
        const char* message;
    } cases[] = {
        // The data file's second sync is the second record's.
        {"EXAM.dat", 2, 1, 2, "Dosya yazma hatası "},
        // The note's first sync is the first record's, its second the second's.
        {"EXAM.dat.jrn", 2, 1, 2, "Dosya yazma hatası "},
        // The capture's first sync is its head's, its third the second sheet's.
        {"EXAM.dat.cap", 3, 4, 3, "Okuma kaydı yazılamıyor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir folder;
        Failing watch;
        watch.file = c.file;
        watch.failAt = c.failAt;
        Scenario s("sync fails", false, false, Answer::Yes, {{1}, {2}, {3}, {4}});
        const Ran r = run(s, folder.path(), s.sheets, Answer::Yes, watch);
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(r.records, c.records);
        std::string records;
        for (int n = 1; n <= c.records; ++n) records += recordOf(n, n) + "\r\n";
        EXPECT_EQ(readFile(folder / "EXAM.dat"), records);
        EXPECT_EQ(watch.syncs[c.file], c.syncsOfTheFile) << "a failed sync tried again";
        int told = 0;
        for (const std::string& m : r.messages) told += m.find(utf8ToCp1254(c.message)) == 0 ? 1 : 0;
        EXPECT_EQ(told, 1);
    }
}

} // namespace
} // namespace tarvel::robust
