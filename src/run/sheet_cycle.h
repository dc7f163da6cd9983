#pragma once
// One reading cycle per sheet: the USB cycle or the serial cycle. Reader runs one per
// sheet between its stop test and the validation.
namespace tarvel {

enum class SheetOutcome {
    Validate,  // fields decoded into AlanDegeri: go on with the validation
    Faulty,    // KagitGecerli false: the faulty-sheet path (error file, reject)
    NextSheet, // no record; not counted
    EndRun,    // early end: files closed, run over
};

class SheetCycle {
public:
    virtual ~SheetCycle() = default;
    // Before the first sheet of a run, after the prompts.
    virtual void beforeFirstSheet() {}
    virtual SheetOutcome readSheet() = 0;
    // After the validation for a sheet still to be recorded (USB: the imprint text;
    // serial: the barcode of a good sheet). Returns NextSheet to skip the record.
    virtual SheetOutcome beforeRecord() { return SheetOutcome::Validate; }
};

} // namespace tarvel
