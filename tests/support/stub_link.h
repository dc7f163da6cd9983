/*
 * Provides a ReaderLink whose serial and USB steps do nothing and whose Port_Yaz always succeeds.
 * Its cycles fill the program's field table from a queue of value lists. StubLink owns the queue
 * in sheets, and each StubCycle holds references to that queue and to the Program, so both must
 * outlive the cycle. Sheets queued after a cycle is made are still read by it.
 */
#pragma once
// A reader link that connects to nothing, for window tests: its sheets come from a list
// of field values.
#include "run/program.h"
#include "run/reader_link.h"
#include "run/sheet_cycle.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tarvel::test {

class StubCycle : public SheetCycle {
public:
    StubCycle(Program& p, std::deque<std::vector<std::string>>& sheets) : m_p(p), m_sheets(sheets) {}
    SheetOutcome readSheet() override
    {
        if (m_sheets.empty()) {
            m_p.state.DurIstegi = 1; // the hopper is empty: stop after this one
            return SheetOutcome::NextSheet;
        }
        const std::vector<std::string> values = m_sheets.front();
        m_sheets.pop_front();
        // Fields are numbered from 1: the list {"A","B"} sets field 1 to A and field 2 to B.
        for (size_t i = 0; i < values.size(); ++i) m_p.tables.AlanDegeri.set(static_cast<int>(i) + 1, values[i]);
        m_p.state.fieldsDecoded = true;
        return SheetOutcome::Validate;
    }

private:
    Program& m_p;
    std::deque<std::vector<std::string>>& m_sheets;
};

class StubLink : public ReaderLink {
public:
    explicit StubLink(Program& p) : m_p(p) {}
    void prepareSerialRead() override {}
    void USB_Hazirla() override {}
    void startSerialRun() override {}
    void Window(const std::string&, const std::string&) override {}
    bool Port_Yaz(const std::string&) override { return true; }
    void OMR_EjectSheet(int) override {}
    void OMR_MoveHopper(int) override {}
    void setUpBarcode() override {}
    std::unique_ptr<SheetCycle> makeSheetCycle() override { return std::make_unique<StubCycle>(m_p, sheets); }
    std::deque<std::vector<std::string>> sheets;

private:
    Program& m_p;
};

} // namespace tarvel::test
