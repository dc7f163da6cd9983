#pragma once
// The serial reading cycle: one sheet on a reader that speaks the serial command
// protocol ("Com1", "Com2", "USB 731"; reader makers "Sekonic" and "Nanhao"). Waits for
// the status, checks it, compares the reader's timing-line count with the layout, asks
// for the mark data (field lines, or the SR-410 mark table), decodes every field into
// AlanDegeri; after the validation fetches the barcode of a good sheet.
//
// Wiring (StandardReaderLink::makeSheetCycle for a serial connection):
//   return std::make_unique<SerialCycle>(program, op, serialLink);
// with the SerialLink that also carried the reset and the windows of this run. The
// cycle closes nothing itself: where the operator stops after a status, Hata closes
// the port and calls the link's close-files callback.
//
// Every wait is bounded and sleeps in the port's blocking wait (slices of at most
// SerialLink::kWaitSliceMs, polls of 1 ms in the quiet wait) while the operator's events are pumped. A reply
// whose lines are known (one per window the program sent, the SR-410's lines, the
// barcode's one) is taken as soon as it holds them and a short silence has followed, so
// the reader, not the wait, sets the pace.
//
// The link stays in step with the reader: before each command that expects a reply the
// bytes already waiting are dropped (the port keeps them in the capture as unasked); a
// status or a line count holds no CR, so what came up to the last CR is a late line of
// an earlier reply; lines past those a reply must hold are no part of it. Nothing a
// command did not ask for is ever decoded as its answer.
#include "common/operator.h"
#include "link/serial/serial_link.h"
#include "run/program.h"
#include "run/sheet_cycle.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// The message of a run the reader ended: the sheet (when its place is known), what
// happened, and the advice to check the reader's settings.
std::string readerEndText(const RunEnd& end);

class SerialCycle : public SheetCycle {
public:
    using Clock = SerialLink::Clock;
    struct Options {
        // The status wait's limit (ten ticks of the one-second timer) and the same limit
        // for the timing-line count, which would otherwise wait without end.
        std::chrono::milliseconds statusLimit{10000};
        std::chrono::milliseconds lineCountLimit{10000};
        // The clock that times both limits and the quiet wait; the link's clock when
        // empty.
        std::function<Clock::time_point()> now;
    };

    SerialCycle(Program& p, Operator& op, SerialLink& link);
    SerialCycle(Program& p, Operator& op, SerialLink& link, Options options);

    // Status, timing lines, data and fields: Validate, Faulty (timing-line count
    // differs, operator goes on), NextSheet (status passed over) or EndRun.
    SheetOutcome readSheet() override;
    // The barcode of a good sheet: Validate, or NextSheet after "Barkod hatası".
    SheetOutcome beforeRecord() override;

    // The status characters a machine and sheet setting accept.
    static bool statusAccepted(std::string_view status, bool duplexMachine, bool doubleSidedSheet);

    // The quiet wait and Okut: collects a reply until it holds `lines` CR-ended lines and
    // the short silence has passed since its last byte, or, when lines is 0 (a count the
    // reader decides) or they have not all come, until BeklemeSiniri + 1 successive polls
    // of up to 1 ms each brought nothing and at least the short silence has passed (twice
    // that while nothing has come yet).
    // A reply past any real length stops the wait; replyTooLong() then says so.
    std::string receiveReply(int lines);
    bool replyTooLong() const { return m_replyTooLong; }

    // Silence after a reply's last byte that ends it: the gap between two packets of a
    // USB serial adapter plus a few byte times at the port's speed.
    static std::chrono::milliseconds shortSilence(int baud);

private:
    // Sends a command that expects a reply, after dropping whatever waits: nothing sent
    // before it may pass for its reply. The answer of Port_Yaz.
    bool ask(const std::string& command);
    // A reply of `length` bytes that holds no CR (a status, a line count): the bytes
    // after the last CR that came, once there are enough of them and either they are
    // `expected` with nothing behind or a short silence has followed. Nothing when the
    // limit passes first or the device is gone.
    std::optional<std::string> receiveFixed(int length, std::chrono::milliseconds limit,
                                            const std::function<bool(std::string_view)>& expected);
    // The port was closed or a read failed: the reader cannot be heard any more.
    bool linkGone();
    // The reader ended the run: noted in the run state and told to the operator.
    SheetOutcome endRun(RunEnd::Cause cause);
    // The status Hata showed, for this run's tally: its message without the question,
    // whether a sheet was in hand, and the answer.
    void noteStatus(const std::string& status, std::string_view gelen, bool goOn);
    // The lines a field-line reply of one face holds: one per window the program sent;
    // 0 when the reader keeps windows of its own.
    int windowLines(bool back) const;
    void decodeFieldLines(std::string reply);
    void decodeMarkTable(const std::string& reply);

    Program& m_p;
    Operator& m_op;
    SerialLink& m_link;
    Options m_options;
    bool m_replyTooLong = false;
};

} // namespace tarvel
