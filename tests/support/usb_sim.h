#pragma once
// A session with the simulated OMRAPI library for tests: a fresh temporary folder with
// the deck and the call log, the simulator's environment, and a restart of the
// library so that it reads that environment even when an earlier test of the same
// process already loaded it.
#include <filesystem>
#include <string>
#include <vector>

namespace tarvel::test {

class SimSession {
public:
    SimSession();
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Writes the deck file and points OMRAPI_SIM_DECK at it.
    void deck(const std::string& text);
    // Any further simulator setting (OMRAPI_SIM_INFO, OMRAPI_SIM_OPEN_FAIL, ...).
    void set(const std::string& variable, const std::string& value);
    // Empties the log and restarts the library with the settings made so far.
    void start();

    // The log's lines, in order.
    std::vector<std::string> log() const;
    // The log's lines from the first one starting with `call` on (all when absent: empty).
    std::vector<std::string> logFrom(const std::string& call) const;

    // Where the program's executables and libOMRAPI.so are built.
    static std::filesystem::path binFolder();
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

} // namespace tarvel::test
