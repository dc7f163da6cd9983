#pragma once
// The USB reading cycle: one sheet on a Sekonic reader driven through OMRAPI. Feeds,
// looks at the status, fetches the marks of the front (and back) face, checks the
// timing lines, decodes every field into AlanDegeri, fetches the barcode, expands
// label lists; after the validation sets the imprint text.
#include "common/operator.h"
#include "decode/mark_forms.h"
#include "link/usb/omrapi.h"
#include "run/program.h"
#include "run/sheet_cycle.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

// The barcode set-up before the first sheet of a run with the barcode setting "Var":
// reader unit 1, an area record with every member zero, read type 25.
void setUpUsbBarcode(OmrApi& api);

class UsbCycle : public SheetCycle {
public:
    struct Options {
        // Closes the run's data file and error file (and any input file still open)
        // when the operator chooses to stop after a reader status.
        std::function<void()> closeRunFiles;
        // The imprint's date and time: the short date, a blank, the time. Default: the
        // local clock as dd.mm.yyyy hh:mm:ss.
        std::function<std::string()> dateAndTime;
    };

    UsbCycle(Program& p, Operator& op, OmrApi& api, Options options);

    // Nothing to do: the driver sets BaskiSiraNo to 1 and makes the barcode set-up.
    void beforeFirstSheet() override {}
    // Feed, status, marks, fields. Validate, Faulty, NextSheet or EndRun.
    SheetOutcome readSheet() override;
    // The imprint text of a sheet still to be recorded. Always Validate.
    SheetOutcome beforeRecord() override;

    // The text handed to the imprinter for line 1 of the last imprinted sheet.
    const std::string& lastImprint() const { return m_lastImprint; }

private:
    int ejectDestination() const;
    void eject();
    // The answer to a wrong timing-line count: Validate to decode the sheet as
    // read, else Faulty, NextSheet or EndRun.
    SheetOutcome timingLineCheck();
    // Decodes field i from the mark buffer by its Tip; back-face "K" fields always
    // take the plain box decoder.
    void decodeField(int i, bool backFace);
    void fetchBarcode(int i);
    // Barcode text and label expansion; false when a barcode of only "0" makes the
    // sheet faulty.
    bool barcodeAndLabels();

    Program& m_p;
    Operator& m_op;
    OmrApi& m_api;
    Options m_options;
    IsaretTamponu m_marks;
    IsaretBilgisiBlock m_info;
    std::vector<uint8_t> m_barkod; // BarkodTamponu
    size_t m_barkodInUse = 0;      // the field length of the last barcode fetch
    std::string m_lastImprint;
};

} // namespace tarvel
