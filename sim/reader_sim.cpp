// tarvel-reader-sim: a serial optical mark reader on a pseudo-terminal, played from a
// deck. See --help and README.md.
#include "sim/reader_sim_line.h"
#include "sim/reader_sim_protocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0; // set by SIGTERM/SIGINT; the loop then ends

void onSignal(int) { g_stop = 1; }

const char* kUsage =
    "usage: tarvel-reader-sim --deck FILE --link PATH [--duplex] [--unprompted] [--log FILE]\n"
    "                         [--window TEXT]... [timing options] [fault options]\n"
    "\n"
    "Creates a pseudo-terminal, makes PATH a symbolic link to it and answers the serial\n"
    "reader's command protocol from the sheets of the deck until SIGTERM or SIGINT,\n"
    "then removes PATH.\n"
    "\n"
    "  --deck FILE      the sheets (deck format)\n"
    "  --link PATH      the symbolic link to create, e.g. PROGRAM-FOLDER/COM1\n"
    "  --duplex         a double-sided machine: two status characters (\"00\", \"BB\")\n"
    "  --unprompted     Nanhao readers: statuses come unasked, the first at once, each\n"
    "                   next one after the previous sheet's data was asked for\n"
    "  --log FILE       every received byte; control bytes as <NAME>, a new line after <CR>\n"
    "  --status-delay MS  with --unprompted: the next sheet's status follows its data\n"
    "                   request after MS milliseconds (default 1500, beyond the program's\n"
    "                   usual quiet wait, so that it never joins the reply)\n"
    "  --window TEXT    a window the reader keeps from its own set-up (\"/\" in front: back\n"
    "                   face); 12 digits and the mode, e.g. 010501010501112\n"
    "Timing options (all off by default: answers go out at once):\n"
    "  --baud N         every byte takes 10 bits at N baud on the line, both ways\n"
    "  --feed-ms N      N ms from \"?\" to the status, as the reader feeds the sheet\n"
    "  --packet-ms N    the bytes to the program are handed over in packets, N ms after\n"
    "                   the first byte a packet holds, as a USB serial adapter does\n"
    "  --line-pause MS  a pause of MS ms after every line of a data reply\n"
    "Fault options (N: the sheet's number from 1):\n"
    "  --no-ack         the reset (CAN) gets no answer\n"
    "  --garbage N      sheet N's status is answered with garbage bytes\n"
    "  --cut N:K        sheet N's front data stops after K bytes\n"
    "  --slow N:MS      sheet N's front data comes one byte every MS milliseconds\n"
    "  --close N:K      after K bytes of sheet N's front data the link closes and the\n"
    "                   simulator ends\n"
    "  --extra-line     every DLE R* reply has one line more than the stored windows\n";

// Splits "N:K" for --cut, --slow and --close. The number before the colon must end exactly at it,
// strtol must read the rest to its end, N must be 1 or more and K 0 or more. "3:40" gives 3 and
// 40; "0:5" and "3:4x" fail.
bool pairArg(const std::string& s, int& a, int& b)
{
    const auto colon = s.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    a = static_cast<int>(std::strtol(s.c_str(), &end, 10));
    if (end != s.c_str() + colon) return false;
    b = static_cast<int>(std::strtol(s.c_str() + colon + 1, &end, 10));
    return *end == '\0' && a >= 1 && b >= 0;
}

using Clock = std::chrono::steady_clock;

// An answer waiting for the line. The main loop trims sent bytes from its front and drops the
// entry once it is empty.
struct Pending {
    Clock::time_point notBefore;
    std::string bytes;
    // Above 0, one byte goes out per pass with this many milliseconds between bytes.
    int perByteMs = 0;
    // Above 0, the bytes go out up to each CR, with this pause before the next line.
    int linePauseMs = 0;
    // A close marker follows the last byte, and the simulator ends once everything ahead of it is
    // handed over.
    bool closeAfter = false;
};

// Any value returned lies in 0..10,000,000. An empty text, trailing characters, a negative value
// or a larger one prints a message and exits with status 2.
int nonNegative(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 10'000'000) {
        std::cerr << "tarvel-reader-sim: " << option << " takes a whole number of 0 or more\n";
        std::exit(2);
    }
    return static_cast<int>(v);
}

// Milliseconds from now until t, rounded up, for poll(); 0 when t has come.
int msUntil(Clock::time_point t)
{
    const auto left = t - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Rounding up keeps the wait from ending just before t with nothing due yet; 0.3 ms left gives
    // 1.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace

int main(int argc, char** argv)
{
    std::string deckPath, linkPath, logPath;
    bool duplex = false, unprompted = false;
    int statusDelayMs = 1500;
    int baud = 0, packetMs = 0;
    std::vector<std::string> windows;
    tarvel::sim::SimFaults faults;
    tarvel::sim::SimTiming timing;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's argument by advancing i, so the loop skips it; a missing argument
        // exits with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tarvel-reader-sim: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--deck") deckPath = value();
        else if (a == "--link") linkPath = value();
        else if (a == "--log") logPath = value();
        else if (a == "--duplex") duplex = true;
        else if (a == "--unprompted") unprompted = true;
        else if (a == "--window") windows.push_back(value());
        else if (a == "--status-delay") statusDelayMs = std::atoi(value().c_str());
        else if (a == "--baud") baud = nonNegative(a, value());
        else if (a == "--feed-ms") timing.feedMs = nonNegative(a, value());
        else if (a == "--packet-ms") packetMs = nonNegative(a, value());
        else if (a == "--line-pause") timing.linePauseMs = nonNegative(a, value());
        else if (a == "--extra-line") faults.extraLine = true;
        else if (a == "--no-ack") faults.noAck = true;
        else if (a == "--garbage") faults.garbageSheet = std::atoi(value().c_str());
        else if (a == "--cut" || a == "--slow" || a == "--close") {
            int n = 0, k = 0;
            if (!pairArg(value(), n, k)) {
                std::cerr << "tarvel-reader-sim: " << a << " takes N:K\n";
                return 2;
            }
            if (a == "--cut") faults.cutSheet = n, faults.cutBytes = k;
            if (a == "--slow") faults.slowSheet = n, faults.slowMs = k;
            if (a == "--close") faults.closeSheet = n, faults.closeBytes = k;
        } else {
            std::cerr << "tarvel-reader-sim: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (deckPath.empty() || linkPath.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    std::ifstream deckFile(deckPath, std::ios::binary);
    if (!deckFile) {
        std::cerr << "tarvel-reader-sim: cannot read " << deckPath << "\n";
        return 2;
    }
    std::stringstream text;
    text << deckFile.rdbuf();
    std::string error;
    // The whole file is read first so the parser sees the complete text; failures come back
    // through error.
    auto deck = tarvel::sim::parseDeck(text.str(), &error);
    if (!deck) {
        std::cerr << "tarvel-reader-sim: " << deckPath << ": " << error << "\n";
        return 2;
    }

    FILE* log = nullptr;
    if (!logPath.empty() && !(log = std::fopen(logPath.c_str(), "wb"))) {
        std::cerr << "tarvel-reader-sim: cannot write " << logPath << "\n";
        return 2;
    }

    // grantpt and unlockpt must succeed before the terminal side can be opened; O_NOCTTY keeps the
    // pseudo-terminal from becoming the controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::cerr << "tarvel-reader-sim: no pseudo-terminal: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::string slaveName = ptsname(master);
    // Holding the terminal side open keeps the pseudo-terminal alive while the program
    // has its port closed (otherwise the master reads end-of-file and polls hang up).
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        std::cerr << "tarvel-reader-sim: cannot open " << slaveName << "\n";
        return 1;
    }
    termios tio{};
    tcgetattr(slave, &tio);
    // Raw mode passes bytes unchanged in both directions; all pacing comes from SimLine, not from
    // this speed.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tcsetattr(slave, TCSANOW, &tio);
    // Non-blocking, so the write loop stops at a full buffer instead of stalling.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    struct stat st {};
    // lstat checks the path itself, not a target. A stale link is replaced, but any other file
    // stops the simulator untouched.
    if (lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::cerr << "tarvel-reader-sim: " << linkPath << " exists and is no link\n";
            return 1;
        }
        unlink(linkPath.c_str());
    }
    if (symlink(slaveName.c_str(), linkPath.c_str()) != 0) {
        std::cerr << "tarvel-reader-sim: cannot link " << linkPath << ": " << std::strerror(errno) << "\n";
        return 1;
    }

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // A failing write to the master then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The stop signals are let in only inside the wait (ppoll). Taken anywhere else, one
    // that came after the loop's test would leave the next wait without a time limit
    // waiting for ever, and whoever stopped the simulator waiting for it.
    sigset_t stopSignals, waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // waitMask becomes the earlier mask minus SIGTERM and SIGINT, and only ppoll installs it.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);

    tarvel::sim::ReaderSim sim(std::move(*deck), duplex, unprompted, faults, statusDelayMs, timing);
    // A text that is not 15 digits, after an optional "/", is dropped without a message.
    for (const auto& w : windows) sim.preloadWindow(w);

    // Answers wait in `out` until they are due, then go on the line, which times their
    // bytes (and the program's) and hands them over; `backlog` holds what the
    // pseudo-terminal could not take yet.
    std::deque<Pending> out;
    tarvel::sim::SimLine line(baud, packetMs);
    std::string backlog;
    Clock::time_point nextByte = Clock::now();
    // Each delay counts from the moment of queueing, not from when earlier bytes leave. Notes such
    // as a rejected sheet go to standard error here.
    auto queue = [&](std::vector<tarvel::sim::ReaderSim::Output> answers) {
        for (auto& o : answers)
            out.push_back({Clock::now() + std::chrono::milliseconds(o.delayMs), std::move(o.bytes), o.perByteMs,
                           o.linePauseMs, o.closeAfter});
        for (const auto& note : sim.takeNotes()) std::cerr << "tarvel-reader-sim: " << note << "\n";
    };
    // With --unprompted this queues the first sheet's status at once; otherwise nothing goes out
    // before a command.
    queue(sim.start());

    bool closing = false; // the link closes once the backlog is out
    while (!g_stop) {
        // Put on the line what is due: whole answers at once, slow ones a byte at a time,
        // paused ones a line at a time.
        while (!out.empty() && Clock::now() >= std::max(nextByte, out.front().notBefore)) {
            Pending& p = out.front();
            if (!p.bytes.empty()) {
                size_t n = p.bytes.size();
                // A slow answer yields one byte per pass. A paused answer yields up to and
                // including its first CR, or the rest when no CR remains.
                if (p.perByteMs > 0) {
                    n = 1;
                } else if (p.linePauseMs > 0) {
                    const size_t cr = p.bytes.find('\r');
                    if (cr != std::string::npos) n = cr + 1;
                }
                line.fromReader(p.bytes.substr(0, n), Clock::now());
                p.bytes.erase(0, n);
                // nextByte holds back every queued answer, so a later answer cannot overtake a
                // slow or paused reply.
                if (p.perByteMs > 0) nextByte = Clock::now() + std::chrono::milliseconds(p.perByteMs);
                else if (p.linePauseMs > 0 && !p.bytes.empty())
                    nextByte = Clock::now() + std::chrono::milliseconds(p.linePauseMs);
            }
            if (p.bytes.empty()) {
                // The marker goes after the answer's last byte, so the truncated data still
                // reaches the program before the link closes.
                if (p.closeAfter) line.fromReader({}, Clock::now(), true);
                out.pop_front();
            }
        }
        // Hand over what has come through the line.
        backlog += line.toProgram(Clock::now(), closing);
        while (!backlog.empty()) {
            const ssize_t w = write(master, backlog.data(), backlog.size());
            // A short or failed write leaves the rest in backlog, which is retried within 1 ms.
            if (w <= 0) break;
            backlog.erase(0, static_cast<size_t>(w));
        }
        if (closing && backlog.empty()) break;
        // The program's bytes that have crossed the line reach the reader.
        const std::string arrived = line.atReader(Clock::now());
        // The loop restarts without waiting because new answers may already be due.
        if (!arrived.empty()) {
            queue(sim.receive(arrived));
            continue;
        }

        // The wait is the soonest of the front answer, the line's next byte, and 1 ms while
        // backlog remains. -1 means no limit: only input or a stop signal ends it.
        int timeout = -1;
        auto sooner = [&](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
        if (!out.empty()) sooner(msUntil(std::max(nextByte, out.front().notBefore)));
        if (auto due = line.nextDue()) sooner(msUntil(*due));
        if (!backlog.empty()) sooner(1);
        pollfd pfd{master, POLLIN, 0};
        timespec limit{timeout / 1000, (timeout % 1000) * 1'000'000L};
        const int r = ppoll(&pfd, 1, timeout < 0 ? nullptr : &limit, &waitMask);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A timeout, or a wakeup without POLLIN such as a hangup, just goes round again.
        if (r == 0 || !(pfd.revents & POLLIN)) continue;
        char buf[512];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) continue;
        const std::string got(buf, static_cast<size_t>(n));
        // The log gets bytes as read, before the line delays them, and is flushed after each read.
        if (log) {
            for (unsigned char c : got) std::fputs(tarvel::sim::logByte(c).c_str(), log);
            std::fflush(log);
        }
        // These bytes reach the protocol only once atReader releases them on a later pass.
        line.fromProgram(got, Clock::now());
    }

    // Reached after a stop signal, a closed link or a ppoll error; each removes the link.
    unlink(linkPath.c_str());
    close(slave);
    close(master);
    if (log) std::fclose(log);
    return 0;
}
