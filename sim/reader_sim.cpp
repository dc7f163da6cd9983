// tarvel-reader-sim: a serial optical mark reader on a pseudo-terminal, played from a
// deck. See --help and README.md.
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

void onSignal(int)
{
    g_stop = 1;
}

const char* kUsage =
    "usage: tarvel-reader-sim --deck FILE --link PATH [--duplex] [--unprompted] [--log FILE]\n"
    "                         [--window TEXT]... [fault options]\n"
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
    "Fault options (N: the sheet's number from 1):\n"
    "  --no-ack         the reset (CAN) gets no answer\n"
    "  --garbage N      sheet N's status is answered with garbage bytes\n"
    "  --cut N:K        sheet N's front data stops after K bytes\n"
    "  --slow N:MS      sheet N's front data comes one byte every MS milliseconds\n"
    "  --close N:K      after K bytes of sheet N's front data the link closes and the\n"
    "                   simulator ends\n";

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

struct Pending {
    Clock::time_point notBefore;
    std::string bytes;
    int perByteMs = 0;
    bool closeAfter = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::string deckPath, linkPath, logPath;
    bool duplex = false, unprompted = false;
    int statusDelayMs = 1500;
    std::vector<std::string> windows;
    tarvel::sim::SimFaults faults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tcsetattr(slave, TCSANOW, &tio);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    struct stat st{};
    if (lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::cerr << "tarvel-reader-sim: " << linkPath << " exists and is no link\n";
            return 1;
        }
        unlink(linkPath.c_str());
    }
    if (symlink(slaveName.c_str(), linkPath.c_str()) != 0) {
        std::cerr << "tarvel-reader-sim: cannot link " << linkPath << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }

    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    tarvel::sim::ReaderSim sim(std::move(*deck), duplex, unprompted, faults, statusDelayMs);
    for (const auto& w : windows) sim.preloadWindow(w);

    std::deque<Pending> out;
    Clock::time_point nextByte = Clock::now();
    auto queue = [&](std::vector<tarvel::sim::ReaderSim::Output> answers) {
        for (auto& o : answers)
            out.push_back({Clock::now() + std::chrono::milliseconds(o.delayMs), std::move(o.bytes), o.perByteMs,
                           o.closeAfter});
        for (const auto& note : sim.takeNotes()) std::cerr << "tarvel-reader-sim: " << note << "\n";
    };
    queue(sim.start());

    bool closing = false;
    while (!g_stop && !closing) {
        // Send what is due: whole answers at once, slow ones a byte at a time.
        while (!out.empty() && Clock::now() >= std::max(nextByte, out.front().notBefore)) {
            Pending& p = out.front();
            if (!p.bytes.empty()) {
                const size_t n = p.perByteMs > 0 ? 1 : p.bytes.size();
                const ssize_t w = write(master, p.bytes.data(), n);
                if (w < 0 && errno == EAGAIN) break;
                if (w > 0) p.bytes.erase(0, static_cast<size_t>(w));
                if (p.perByteMs > 0) nextByte = Clock::now() + std::chrono::milliseconds(p.perByteMs);
            }
            if (p.bytes.empty()) {
                closing = p.closeAfter;
                out.pop_front();
                if (closing) break;
            }
        }
        if (closing) break;
        int timeout = -1;
        if (!out.empty()) {
            const auto due = std::max(nextByte, out.front().notBefore);
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            timeout = static_cast<int>(std::max<long long>(wait, 1));
        }
        pollfd pfd{master, POLLIN, 0};
        const int r = poll(&pfd, 1, timeout);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == 0 || !(pfd.revents & POLLIN)) continue;
        char buf[512];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) continue;
        const std::string got(buf, static_cast<size_t>(n));
        if (log) {
            for (unsigned char c : got) std::fputs(tarvel::sim::logByte(c).c_str(), log);
            std::fflush(log);
        }
        queue(sim.receive(got));
    }

    unlink(linkPath.c_str());
    close(slave);
    close(master);
    if (log) std::fclose(log);
    return 0;
}
