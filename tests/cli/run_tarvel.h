#pragma once
// tarvel-run started as its own process, the way the cli tests drive it.
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace tarvel::test {

struct RunResult {
    int status = -1;
    std::string out, err;
};

// The folder every executable is built into: this test's own, when the environment
// does not name it.
inline std::filesystem::path binFolder()
{
    const char* bin = std::getenv("TARVEL_BIN_DIR");
    return bin ? std::filesystem::path(bin) : std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Runs tarvel-run from binDir in dir with the arguments (already quoted), after the
// shell words of before (environment settings, a command that wraps it); standard output
// and error are kept in dir, standard input is empty.
inline RunResult runTarvel(const std::filesystem::path& dir, const std::filesystem::path& binDir,
                           const std::string& before, const std::string& args)
{
    const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = "cd '" + dir.string() + "' && " + before + " '" + (binDir / "tarvel-run").string() + "' " +
                            args + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

// A test of tarvel-run: a fresh folder `dir` to run it in, holding the program folder
// `folder`; binDir is where tarvel-run and the simulators are built.
class TarvelRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        binDir = binFolder();
        ASSERT_TRUE(std::filesystem::exists(binDir / "tarvel-run")) << binDir;
        folder = dir / "program";
        std::filesystem::create_directories(folder);
    }

    bool haveSimulator() const { return std::filesystem::exists(binDir / "libOMRAPI.so"); }

    TempFolder tmp;
    const std::filesystem::path& dir = tmp.path();
    std::filesystem::path binDir, folder;
};

} // namespace tarvel::test
