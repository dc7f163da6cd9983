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
// Every wait is bounded and sleeps in the port's blocking wait (slices of at most 50
// ms, polls of 1 ms in the quiet wait) while the operator's events are pumped. A reply
// whose lines are known (one per window the program sent, the SR-410's lines, the
// barcode's one) is taken as soon as it holds them and a short silence has followed, so
// the reader, not the wait, sets the pace.
#include "common/operator.h"
#include "link/serial/serial_link.h"
#include "run/program.h"
#include "run/sheet_cycle.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace tarvel {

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
    // Waits until more than `atLeast - 1` bytes wait; false after the limit or when the
    // device is gone.
    bool waitForCount(int atLeast, std::chrono::milliseconds limit);
    // The port was closed or a read failed: the reader cannot be heard any more.
    bool linkGone();
    // The run's end after a reply that cannot be trusted; the message says why.
    SheetOutcome endRun(const char* why);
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
