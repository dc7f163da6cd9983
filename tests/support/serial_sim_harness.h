#pragma once
// Starts tarvel-reader-sim as a child process with its link at <folder>/COM1, and
// stops it (SIGTERM) when the harness goes. The simulator is taken from TARVEL_BIN_DIR.
#include "support/files.h"
#include "support/temp_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvel::test {

// QSerialPort wants an application object for its notifiers, even when only its
// blocking waits are used; one for the whole test program.
inline void ensureQtApp()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tarvel-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

inline std::filesystem::path binDir()
{
    const char* d = std::getenv("TARVEL_BIN_DIR");
    return d ? std::filesystem::path(d) : std::filesystem::path(".");
}

class ReaderSimProcess {
public:
    // deck: the deck text; options: further command-line options.
    ReaderSimProcess(const std::filesystem::path& folder, const std::string& deck,
                     std::vector<std::string> options = {}, int comNumber = 1)
        : m_link(folder / ("COM" + std::to_string(comNumber))), m_log(folder / "sim.log")
    {
        ensureQtApp();
        const auto deckPath = folder / "deck.txt";
        std::ofstream(deckPath, std::ios::binary) << deck;
        std::vector<std::string> args{(binDir() / "tarvel-reader-sim").string(),
                                      "--deck",
                                      deckPath.string(),
                                      "--link",
                                      m_link.string(),
                                      "--log",
                                      m_log.string()};
        args.insert(args.end(), options.begin(), options.end());
        m_pid = fork();
        if (m_pid == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        for (int i = 0; i < 500 && !std::filesystem::is_symlink(m_link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(std::filesystem::is_symlink(m_link)) << "the simulator did not start";
    }
    ~ReaderSimProcess() { stop(); }
    ReaderSimProcess(const ReaderSimProcess&) = delete;
    ReaderSimProcess& operator=(const ReaderSimProcess&) = delete;

    // Stops the simulator; its exit status (-1 when it could not be had). One that does
    // not end on SIGTERM within a few seconds is killed and the test fails, rather than
    // waiting for it without end.
    int stop()
    {
        if (m_pid <= 0) return m_status;
        kill(m_pid, SIGTERM);
        int st = 0;
        pid_t ended = 0;
        for (int i = 0; i < 500 && (ended = waitpid(m_pid, &st, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            ADD_FAILURE() << "the simulator did not stop on SIGTERM";
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &st, 0);
        }
        m_pid = 0;
        m_status = ended > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return m_status;
    }
    // The byte log so far.
    std::string log() const { return readFile(m_log); }
    const std::filesystem::path& link() const { return m_link; }

private:
    std::filesystem::path m_link, m_log;
    pid_t m_pid = 0;
    int m_status = -1;
};

} // namespace tarvel::test
