// Reading runs killed (SIGKILL of tarvel-run) inside their records, hundreds of times
// across seeds, with records of about 50 kB (a kind "H" field writes its whole character
// set into every record) and of 22 bytes. Most kills are timed by the data file's
// growth, so that they land while a record is being written however fast or slow the
// build is; others come at a random moment after the run started writing, or while
// the next run is setting an unfinished record aside. After every kill:
// - the data file holds whole records, record j of sheet j, and at most one unfinished
//   record after them, a beginning of the next sheet's record;
// - the next run counts only the whole records, offers the counter after them, and
//   tells the operator which record was unfinished;
// - in the end NAME.torn holds every unfinished record once, in order, and nothing of
//   them is lost.
#include "robust_support.h"

#include <random>
#include <sched.h>
#include <sys/stat.h>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

constexpr size_t kWideLength = 50000;

std::string wideValue()
{
    std::string w(kWideLength, ' ');
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<char>('A' + i % 26);
    return w;
}

uint64_t sizeOf(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

struct TornCase {
    const char* name;
    bool wide;
    int groups;        // fresh data files, each with its own seed
    int kills;         // per group
    int deck;          // sheets offered to each run
    int withinRecords; // growth kills land within this many new records
    int minTorn;       // unfinished records the kills must leave, over all groups
    // Records of 50 kB are written in microseconds: the run and the test then share one
    // processor (see killOne). Small records cannot be cut (one write of a few bytes);
    // their runs feed a sheet a millisecond, so that the test sees every step.
    bool shareProcessor;
};

class KilledRuns {
public:
    KilledRuns(const TornCase& c, unsigned seed) : m_case(c), m_random(seed)
    {
        copyProgramFolder("usb", m_tmp / "program");
        if (c.wide) {
            std::string layout = readFile(m_tmp / "program" / "ROBUST.fmt");
            layout += "01=01=16=16=0=D=" + wideValue() + "=H=WIDE==\r\n";
            writeFile(m_tmp / "program" / "ROBUST.fmt", layout);
            m_wide = wideValue();
        }
    }

    std::string expected(int n) const { return recordOf(n, n) + m_wide; }
    size_t recordLength() const { return kRecordWidth + m_wide.size() + 2; }

    // One run on sheets m+1 onwards, killed by the chosen rule; false when it ended by
    // itself first.
    bool killOne()
    {
        // The run and this test share one processor, so that whenever the test looks,
        // the run is stopped wherever the scheduler took the processor from it, as
        // often as not inside a record's write; a kill then ends that write part-way.
        cpu_set_t all, one;
        CPU_ZERO(&one);
        const int cpu = ::sched_getcpu();
        CPU_SET(cpu < 0 ? 0 : cpu, &one);
        const bool pinned = m_case.shareProcessor && ::sched_getaffinity(0, sizeof all, &all) == 0 &&
                            ::sched_setaffinity(0, sizeof one, &one) == 0;
        auto child = start(m_case.deck);
        const uint64_t whole = m_wholeBytes;
        const uint64_t atStart = whole + m_pending.size();
        const uint64_t tornAtStart = sizeOf(torn());
        const auto deadline = Clock::now() + 30s;
        const int mode = std::uniform_int_distribution<int>(0, 9)(m_random);
        bool ended = false;
        // Polled as tightly as possible: a record of 50 kB is written in microseconds.
        auto spinUntil = [&](const std::function<bool()>& done) {
            for (unsigned i = 1; !done(); ++i) {
                // The processor goes back to the run for a moment; waking, the test takes
                // it again, wherever the run then is.
                if (pinned) std::this_thread::sleep_for(50us);
                if (!pinned && i % 256 != 0) continue;
                if (child->wait(0ms)) {
                    ended = true;
                    return;
                }
                if (Clock::now() > deadline) {
                    ADD_FAILURE() << "the run neither wrote nor ended: " << readFile(m_tmp / "run.err").substr(0, 500);
                    return;
                }
            }
        };
        // The data file's size through a descriptor, once the file is there: the cut
        // back to whole records keeps the file, so the descriptor stays good.
        int fd = -1;
        auto dataSize = [&]() -> uint64_t {
            if (fd < 0) fd = ::open(data().c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            return fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
        };
        if (!m_pending.empty() && mode < 3) {
            // While the next run sets the unfinished record aside.
            spinUntil([&] { return sizeOf(torn()) > tornAtStart || dataSize() != atStart; });
        } else if (mode < 8) {
            // At the first sight of a record half-written by this run (the run stands
            // still while the test looks), or else when the file has grown by a random
            // number of bytes: past the unfinished bytes, so that the growth is this run's.
            const uint64_t reach = std::uniform_int_distribution<uint64_t>(
                m_pending.size() + 1, m_case.withinRecords * recordLength())(m_random);
            spinUntil([&] {
                const uint64_t size = dataSize();
                return size >= whole + reach || (size > atStart && (size - whole) % recordLength() != 0);
            });
        } else {
            // At a random moment once this run has begun to write.
            spinUntil([&] { return dataSize() > atStart; });
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 600)(m_random)));
        }
        if (!ended) {
            ended = child->wait(0ms);
            child->kill();
        }
        if (fd >= 0) ::close(fd);
        if (pinned) ::sched_setaffinity(0, sizeof all, &all);
        if (ended) {
            EXPECT_EQ(child->exitStatus(), 0) << readFile(m_tmp / "run.err").substr(0, 500);
        }
        checkRun();
        checkDataFile();
        return !ended;
    }

    // A last run that is not killed: three more sheets after the whole records, and
    // every unfinished record in NAME.torn once.
    void finish()
    {
        auto child = start(3);
        ASSERT_TRUE(child->wait(30s)) << "the last run did not end";
        EXPECT_EQ(child->exitStatus(), 0) << readFile(m_tmp / "run.err").substr(0, 500);
        const int m = m_whole;
        checkRun();
        EXPECT_EQ(readFile(m_tmp / "run.out"), "sheets=3 records=" + std::to_string(m + 3) + " errors=0\n");
        m_tornExpected += m_pending;
        m_pending.clear();
        checkDataFile();
        EXPECT_EQ(m_whole, m + 3);
        EXPECT_TRUE(m_pending.empty());
        EXPECT_TRUE(readFile(torn()) == m_tornExpected) << "NAME.torn is not every unfinished record once";
        EXPECT_FALSE(fs::exists(m_tmp / "EXAM.dat.jrn")) << "a note left after a run that ended";
    }

    int torn_records = 0;

private:
    fs::path data() const { return m_tmp / "EXAM.dat"; }
    fs::path torn() const { return m_tmp / "EXAM.dat.torn"; }

    std::unique_ptr<Child> start(int sheets)
    {
        // Yes to the append question, the counter after the whole records, No to the
        // empty hopper. The unfinished record's message takes no answer.
        std::string answers = fs::exists(data()) ? "y\n" : "";
        answers += std::to_string(m_whole + 1) + "\nn\n";
        writeFile(m_tmp / "answers.txt", answers);
        writeFile(m_tmp / "deck.txt", deckOf(m_whole + 1, sheets));
        m_startWhole = m_whole;
        m_startPending = m_pending;
        ChildOptions options;
        options.args = robustRunArgs();
        options.env = {"OMRAPI_SIM_DECK=" + (m_tmp / "deck.txt").string()};
        if (!m_case.shareProcessor) options.env.push_back("OMRAPI_SIM_FEED_DELAY_MS=1");
        options.cwd = m_tmp.path();
        options.out = m_tmp / "run.out";
        options.err = m_tmp / "run.err";
        return std::make_unique<Child>(options);
    }

    // What the run told the operator, as far as it got: the whole records counted, the
    // unfinished one named, the counter after the whole ones.
    void checkRun()
    {
        const std::string err = readFile(m_tmp / "run.err");
        const std::string count = "kağıt sayısı : ";
        const size_t q = err.find(count);
        if (q == std::string::npos) return; // killed before the question
        EXPECT_EQ(
            err.compare(q + count.size(), std::to_string(m_startWhole).size() + 1, std::to_string(m_startWhole) + "\n"),
            0)
            << "counted " << err.substr(q, 40) << ", whole records " << m_startWhole;
        const std::string tornMessage =
            "Veri dosyasının son kaydı yarım kalmış: " + std::to_string(m_startWhole + 1) + ". kayıt\n";
        const size_t t = err.find(tornMessage);
        EXPECT_EQ(t != std::string::npos, !m_startPending.empty()) << err.substr(0, 600);
        if (t != std::string::npos) {
            EXPECT_LT(t, q);
        }
        EXPECT_EQ(err.find("son satırı eksik"), std::string::npos) << "a cut line was kept";
        const std::string prompt = "(Artan numaralar) [";
        if (const size_t p = err.find(prompt); p != std::string::npos) {
            EXPECT_EQ(err.compare(p + prompt.size(), std::to_string(m_startWhole + 1).size() + 1,
                                  std::to_string(m_startWhole + 1) + "]"),
                      0);
        }
    }

    void checkDataFile()
    {
        const std::string bytes = readFile(data());
        size_t at = 0;
        int n = 0;
        for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
            ++n;
            if (bytes.compare(at, end - at, expected(n)) != 0) {
                ADD_FAILURE() << "record " << n << " is not sheet " << n << "'s: " << bytes.substr(at, 40);
                return;
            }
        }
        const std::string tail = bytes.substr(at);
        const std::string next = expected(n + 1) + "\r\n";
        EXPECT_TRUE(tail.size() < next.size() && next.compare(0, tail.size(), tail) == 0)
            << "bytes after the whole records that are no beginning of sheet " << n + 1 << "'s record";
        if (n == m_whole && tail == m_pending) return; // killed before anything changed
        // The unfinished record of the run before has been set aside: it must have
        // gone before anything new was written.
        EXPECT_GE(n, m_whole);
        m_tornExpected += m_pending;
        m_whole = n;
        m_wholeBytes = at;
        m_pending = tail;
        if (!tail.empty()) ++torn_records;
    }

    const TornCase& m_case;
    std::mt19937 m_random;
    TempDir m_tmp;
    std::string m_wide;
    int m_whole = 0;
    uint64_t m_wholeBytes = 0;
    std::string m_pending;      // unfinished bytes after the whole records
    std::string m_tornExpected; // every unfinished record set aside so far, in order
    int m_startWhole = 0;
    std::string m_startPending;
};

TEST(CrashSafety, KillsInsideRecordsLeaveOnlyWholeRecordsAndSetTheRestAside)
{
    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("TARVEL_ROBUST_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::cout << "seed " << seed << " (set TARVEL_ROBUST_SEED to repeat)" << std::endl;
    RecordProperty("seed", std::to_string(seed));

    const TornCase cases[] = {
        {"records of 50 kB", true, 12, 10, 200, 20, 10, true},
        {"records of 22 bytes", false, 8, 10, 40, 20, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int kills = 0, midRun = 0, tornRecords = 0;
        const auto began = Clock::now();
        for (int g = 0; g < c.groups; ++g) {
            SCOPED_TRACE("seed " + std::to_string(seed + static_cast<unsigned>(g)));
            KilledRuns runs(c, seed + static_cast<unsigned>(g));
            for (int k = 0; k < c.kills; ++k) {
                SCOPED_TRACE("kill " + std::to_string(k + 1));
                ++kills;
                if (runs.killOne()) ++midRun;
                ASSERT_FALSE(HasFailure());
            }
            runs.finish();
            ASSERT_FALSE(HasFailure());
            tornRecords += runs.torn_records;
        }
        std::cout << c.name << ": " << kills << " kills, " << midRun << " during the run, " << tornRecords
                  << " unfinished records set aside, " << std::chrono::duration<double>(Clock::now() - began).count()
                  << " s" << std::endl;
        EXPECT_GE(midRun * 10, kills * 9) << "most kills must land while the run writes";
        EXPECT_GE(tornRecords, c.minTorn);
    }
}

} // namespace
} // namespace tarvel::robust
