// tarvel-run --levels on a capture that a real run kept: what each other threshold would
// change must be what two replays of the capture, one at the layout's threshold and one
// at the other, write differently; and the refusals with exit status 2.
#include "cli/run_tarvel.h"
#include "support/files.h"
#include "support/serial_sim_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tarvel::test::readFile;
using tarvel::test::writeFile;
using Result = tarvel::test::RunResult;

// Eight timing lines; the threshold is filled in. One answer per line, one per column,
// a box, a two-level box of kind "F", several per line and several per column: kinds
// that no check asks about, so a record holds the values as decoded.
std::string examLayout(int threshold)
{
    return "08=48=" + std::to_string(threshold) + "==*==\r\n" +
           "01=04=01=05=0=Y=ABCDE=X=CEVAP==\r\n"
           "01=08=07=08=0=D=ABCDEFGH=X=NO==\r\n"
           "05=06=01=04=0=K=ABCDEFGH=X=KUTU==\r\n"
           "07=08=01=03=0=K=ABCDEF=F=IKILI==\r\n"
           "01=02=10=14=0=Y=ABCDE=C=COKLU==\r\n"
           "03=06=16=17=0=D=ABCD=M=SUTUN==\r\n";
}

// Sheets with levels strewn around the threshold, a dark mark here and there.
std::string deck(int sheets)
{
    std::mt19937 rng(26);
    std::string d;
    for (int n = 0; n < sheets; ++n) {
        d += "sheet\nfront\n";
        for (int line = 0; line < 8; ++line) {
            std::string g;
            for (int c = 0; c < 18; ++c) g += "0123456789ABCDEF"[rng() % 4 == 0 ? 9 + rng() % 7 : rng() % 9];
            d += g + "\n";
        }
    }
    return d;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The what-if table of the report: threshold -> sheets read otherwise.
std::map<int, int> whatIfRows(const std::string& out)
{
    std::map<int, int> rows;
    const std::vector<std::string> all = lines(out);
    const std::regex row(R"(^\s+(\d+)\s+(\d+)\s+(\d+)(\s+\S.*)?$)");
    bool inTable = false;
    for (const std::string& line : all) {
        if (line.find("Başka bir eşik") != std::string::npos) {
            inTable = true;
            continue;
        }
        std::smatch m;
        if (inTable && std::regex_match(line, m, row)) rows[std::stoi(m[1])] = std::stoi(m[2]);
    }
    return rows;
}

class Levels : public tarvel::test::TarvelRunTest {
protected:
    void SetUp() override
    {
        TarvelRunTest::SetUp();
        if (HasFatalFailure()) return;
        settings("2");
        writeFile(folder / "EXAM.fmt", examLayout(6));
        // The operator answers every question the same way.
        std::string answers;
        for (int i = 0; i < 500; ++i) answers += "n\n";
        writeFile(dir / "answers.txt", answers);
    }
    // The connection ("2" USB, "0" Com1); everything else as the settings file leaves it.
    void settings(const char* connection)
    {
        std::vector<std::string> v = {"2",  "0", "0", "0", "0", "dat", "00", "0", "",   "0",   "1000",
                                      "0",  "0", "",  "0", "0", "0",   "0",  "0", "02", "0",   "1",
                                      "28", "0", "",  "1", "0", "0",   "0",  "",  "0",  "EXAM"};
        v[0] = connection;
        std::string ini;
        for (const std::string& line : v) ini += line + "\r\n";
        writeFile(folder / "sekonic.ini", ini);
    }
    Result run(const std::string& args, const std::string& env = "")
    {
        return tarvel::test::runTarvel(dir, binDir, env + " timeout 120", "--folder program " + args);
    }
    // Reads the deck into A.dat, keeping A.dat.cap: on the simulated USB library, or on
    // the serial reader simulator.
    void readDeck(int sheets, bool serial = false)
    {
        writeFile(dir / "deck.txt", deck(sheets));
        Result r;
        if (serial) {
            settings("0");
            tarvel::test::ReaderSimProcess sim(folder, deck(sheets));
            r = run("--layout EXAM --data A --answers answers.txt");
        } else {
            r = run("--layout EXAM --data A --answers answers.txt",
                    "OMRAPI_SIM_DECK='" + (dir / "deck.txt").string() + "'");
        }
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(fs::exists(dir / "A.dat.cap"));
    }

    // For every threshold of the report's what-if, the sheets it counts are the records
    // that differ between a replay at the layout's threshold and one at that threshold.
    void expectWhatIfAsReplays(size_t sheets)
    {
        const Result report = run("--levels A.dat.cap --layout EXAM --html page.html");
        ASSERT_EQ(report.status, 0) << report.err;
        const std::map<int, int> rows = whatIfRows(report.out);
        ASSERT_GE(rows.size(), 6u) << report.out;

        const Result base = run("--replay A.dat.cap --layout EXAM --data B --answers answers.txt");
        ASSERT_EQ(base.status, 0) << base.err;
        const std::vector<std::string> baseRecords = lines(readFile(dir / "B.dat"));
        ASSERT_EQ(baseRecords.size(), sheets);
        int changedSomewhere = 0;
        for (const auto& [threshold, count] : rows) {
            SCOPED_TRACE(threshold);
            const std::string name = "T" + std::to_string(threshold);
            writeFile(folder / (name + ".fmt"), examLayout(threshold));
            const Result other =
                run("--replay A.dat.cap --layout " + name + " --data " + name + " --answers answers.txt");
            ASSERT_EQ(other.status, 0) << other.err;
            const std::vector<std::string> records = lines(readFile(dir / (name + ".dat")));
            ASSERT_EQ(records.size(), baseRecords.size());
            int differing = 0;
            for (size_t k = 0; k < records.size(); ++k) differing += records[k] != baseRecords[k];
            EXPECT_EQ(count, differing);
            changedSomewhere += differing;
        }
        EXPECT_GT(changedSomewhere, 0) << "the deck's levels must lie near the threshold";
        EXPECT_EQ(readFile(dir / "page.html").rfind("<!DOCTYPE html>", 0), 0u);
    }
};

TEST_F(Levels, WhatIfAgreesWithTwoReplaysAtEachThreshold)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    readDeck(40);
    expectWhatIfAsReplays(40);
}

TEST_F(Levels, SerialWhatIfAgreesWithTwoReplaysAtEachThreshold)
{
    if (!fs::exists(binDir / "tarvel-reader-sim")) GTEST_SKIP() << "tarvel-reader-sim not built";
    // Field lines: only the positions above level 0 are sent, and the field of several
    // answers per column has no decoder on this link.
    readDeck(30, true);
    expectWhatIfAsReplays(30);
}

TEST_F(Levels, RefusesWhatItCannotUseWithStatusTwo)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    readDeck(3);
    writeFile(dir / "not.cap", "sheet\n");
    writeFile(folder / "LONGER.fmt", "12=48=6==*==\r\n01=04=01=05=0=Y=ABCDE=X=CEVAP==\r\n");
    struct Case {
        const char* name;
        std::string args;
        const char* says;
    } cases[] = {
        {.name = "no capture", .args = "--levels not.cap --layout EXAM", .says = "bir okuma kaydı değil"},
        {.name = "missing capture", .args = "--levels none.cap --layout EXAM", .says = "bir okuma kaydı değil"},
        {.name = "missing layout", .args = "--levels A.dat.cap --layout NONE", .says = "Dosya bulunamadı"},
        {.name = "more lines than captured", .args = "--levels A.dat.cap --layout LONGER", .says = "12 çizgi istiyor"},
        {.name = "unknown key", .args = "--levels A.dat.cap --key SOYAD", .says = "Formda böyle bir alan yok: SOYAD"},
        {.name = "page over the capture",
         .args = "--levels A.dat.cap --html A.dat.cap",
         .says = "okuma kaydının yerine"},
        {.name = "a run's option", .args = "--levels A.dat.cap --data X", .says = "usage:"},
        {.name = "without the capture", .args = "--key 1", .says = "usage:"},
    };
    const std::string capture = readFile(dir / "A.dat.cap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(readFile(dir / "A.dat.cap"), capture) << "the report only reads the capture";

    // The usage line lists every option.
    const Result usage = run("--bogus");
    for (const char* option :
         {"--folder", "--layout", "--data", "--answers", "--replay", "--no-capture", "--levels", "--key", "--html"})
        EXPECT_NE(usage.err.find(option), std::string::npos) << option;

    // A key named by the field's name heads its column; the layout by default is the
    // settings' last one.
    const Result named = run("--levels A.dat.cap --key cevap");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("CEVAP"), std::string::npos);
    EXPECT_NE(named.out.find("Form: EXAM"), std::string::npos);
}

} // namespace
