#pragma once
// Shared pieces of the reading-run tests: a scripted reader link, a scripted reading
// cycle that fills AlanDegeri sheet by sheet, and a fixture with a program folder in a
// fresh temporary directory.
#include "common/cp1254.h"
#include "run/fixed_values.h"
#include "run/program.h"
#include "run/reader_link.h"
#include "run/reading_run.h"
#include "support/files.h"
#include "support/scripted_operator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::test {

// One sheet as the scripted cycle delivers it.
struct Sheet {
    std::map<int, std::string> values; // AlanDegeri per field
    SheetOutcome outcome = SheetOutcome::Validate;
    SheetOutcome beforeRecord = SheetOutcome::Validate;
    bool decoded = false;                          // a Faulty outcome after the fields were filled
    SheetStatus status{};                          // what the cycle notes about the sheet (a status it met)
    RunEnd::Cause readerEnd = RunEnd::Cause::None; // an EndRun of the reader's own
};

// Replays sheets; fills "D", "R" and "H" fields as the USB cycle's front face does. Out
// of sheets, it ends the run as an empty hopper answered No would.
class ScriptedCycle : public SheetCycle {
public:
    ScriptedCycle(Program& p, std::deque<Sheet>& sheets, std::vector<std::string>& log)
        : m_p(p), m_sheets(sheets), m_log(log)
    {
    }
    void beforeFirstSheet() override { m_log.push_back("beforeFirstSheet"); }
    SheetOutcome readSheet() override
    {
        if (m_sheets.empty()) {
            m_log.push_back("empty");
            m_p.state.sheetStatus = {"Tepsi Boş"_cp, false, SheetStatus::Reply::Stop};
            return SheetOutcome::EndRun;
        }
        m_current = m_sheets.front();
        m_sheets.pop_front();
        m_log.push_back("readSheet");
        if (!m_current.status.message.empty()) m_p.state.sheetStatus = m_current.status;
        if (m_current.readerEnd != RunEnd::Cause::None) m_p.state.readerEnd = {m_current.readerEnd, 0};
        if (m_current.outcome == SheetOutcome::Faulty && !m_current.decoded) return m_current.outcome;
        for (int i = 1; i <= m_p.layout.AlanSayisi; ++i)
            if (auto preset = presetFieldValue(m_p, i, PresetKinds::FixedCounterConstant))
                m_p.tables.AlanDegeri.set(i, *preset);
        for (const auto& [i, v] : m_current.values) m_p.tables.AlanDegeri.set(i, v);
        if (m_current.decoded) m_p.state.fieldsDecoded = true;
        return m_current.outcome;
    }
    SheetOutcome beforeRecord() override
    {
        m_log.push_back("beforeRecord");
        return m_current.beforeRecord;
    }

private:
    Program& m_p;
    std::deque<Sheet>& m_sheets;
    std::vector<std::string>& m_log;
    Sheet m_current;
};

class ScriptedLink : public ReaderLink {
public:
    explicit ScriptedLink(Program& p) : m_p(p) {}
    void prepareSerialRead() override { log.push_back("prepareSerialRead"); }
    void USB_Hazirla() override { log.push_back("USB_Hazirla"); }
    void startSerialRun() override { log.push_back("startSerialRun"); }
    void Window(const std::string& Win, const std::string& Tip) override { log.push_back("Window " + Win + " " + Tip); }
    bool Port_Yaz(const std::string& command) override
    {
        log.push_back("Port_Yaz " + command);
        return true;
    }
    void OMR_EjectSheet(int d) override { log.push_back("eject " + std::to_string(d)); }
    void OMR_MoveHopper(int c) override { log.push_back("hopper " + std::to_string(c)); }
    void setUpBarcode() override { log.push_back("barcode"); }
    std::unique_ptr<SheetCycle> makeSheetCycle() override { return std::make_unique<ScriptedCycle>(m_p, sheets, log); }

    std::deque<Sheet> sheets;
    std::vector<std::string> log;
    int count(const std::string& entry) const
    {
        int n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }

private:
    Program& m_p;
};

// True when this process still holds a descriptor open on the file.
bool holdsOpen(const std::filesystem::path& file);

// A field line of a layout: one row, `width` columns, shape "D" (so AlanUzunlugu and
// KayitUzunlugu are both the width), with kind, name, upper bound / label and label.
std::string fieldLine(int width, const std::string& kind, const std::string& name = "", const std::string& value10 = "",
                      const std::string& label = "");

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes NAME.fmt from the field lines (header "50=48=12=N=*= =").
    void layout(const std::vector<std::string>& fields, const std::string& name = "L");
    // Read with the data file chosen in the dialog; answers must be queued before.
    ReadResult read(const std::string& dataName = "EXAM", const std::string& layoutName = "L");
    std::filesystem::path data(const std::string& name = "EXAM.dat") const { return dir / name; }
    std::vector<std::string> lines(const std::filesystem::path& file) const;
    void sheet(std::map<int, std::string> values) { link.sheets.push_back({std::move(values)}); }

    test::TempFolder tmp;
    const std::filesystem::path& dir = tmp.path();
    std::filesystem::path startDir;
    Program p;
    ScriptedOperator op;
    ScriptedLink link{p};
};

} // namespace tarvel::test
