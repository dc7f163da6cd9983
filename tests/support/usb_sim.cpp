/*
 * Implements SimSession. The constructor makes a randomly named temporary folder, clears every
 * simulator variable and points OMRAPI_SIM_LOG at calls.log. deck and set add further variables.
 * start empties the log and calls OMRAPI_SIM_Restart so the library takes up the settings. The
 * destructor clears the variables and removes the folder.
 */
#include "support/usb_sim.h"

#include "platform/shared_library.h"
#include "support/env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tarvel::test {

namespace {

// Clearing all of these on entry and on exit keeps one test's settings out of the next.
constexpr const char* kVariables[] = {"OMRAPI_SIM_DECK",         "OMRAPI_SIM_INFO",      "OMRAPI_SIM_NAME",
                                      "OMRAPI_SIM_LOG",          "OMRAPI_SIM_OPEN_FAIL", "OMRAPI_SIM_COLUMNS_FAIL",
                                      "OMRAPI_SIM_FEED_DELAY_MS"};

} // namespace

std::filesystem::path SimSession::binFolder()
{
    if (const char* dir = std::getenv("TARVEL_BIN_DIR")) return dir;
        // Run by hand: the tests are built into the same folder.
#ifdef _WIN32
    return std::filesystem::current_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

SimSession::SimSession()
{
    std::random_device rd;
    m_folder = std::filesystem::temp_directory_path() / ("tarvel-usb-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_folder);
    // OMRAPI_SIM_LOG is set after the loop, because the loop unsets it too.
    for (const char* v : kVariables) unsetEnv(v);
    setEnv("OMRAPI_SIM_LOG", (m_folder / "calls.log").string());
}

SimSession::~SimSession()
{
    for (const char* v : kVariables) unsetEnv(v);
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

void SimSession::deck(const std::string& text)
{
    const auto path = m_folder / "deck.txt";
    std::ofstream(path, std::ios::binary) << text;
    setEnv("OMRAPI_SIM_DECK", path.string());
}

void SimSession::set(const std::string& variable, const std::string& value) { setEnv(variable, value); }

void SimSession::start()
{
    std::ofstream(m_folder / "calls.log", std::ios::trunc);
    const auto library = std::filesystem::absolute(binFolder() / SharedLibrary::fileName("OMRAPI"));
    LoadError why;
    // The library stays loaded for the rest of the process, like the program's own.
    static std::unique_ptr<SharedLibrary> handle;
    // The static handle loads the library once per process; later sessions reuse it and rely on
    // the restart.
    if (!handle) handle = SharedLibrary::open(library, why);
    ASSERT_NE(handle, nullptr) << "cannot load " << library << ": " << why.text();
    void* restart = handle->symbol("OMRAPI_SIM_Restart");
    ASSERT_NE(restart, nullptr);
    // The symbol passes through uintptr_t to turn an object pointer into a function pointer.
    reinterpret_cast<void (*)()>(reinterpret_cast<uintptr_t>(restart))();
}

std::vector<std::string> SimSession::log() const
{
    std::ifstream in(m_folder / "calls.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> SimSession::logFrom(const std::string& call) const
{
    auto lines = log();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(call, 0) == 0) return {lines.begin() + static_cast<long>(i), lines.end()};
    return {};
}

} // namespace tarvel::test
