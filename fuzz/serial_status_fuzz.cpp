// Hata on any status text, and the serial cycle on any reply delivered whole or in
// pieces: no crash, no hang, and a reply without blanks decodes the same whichever
// way it arrives (Okut trims the blanks around each piece, so only then must they
// agree).
#include "cycles/serial_cycle.h"
#include "link/serial/serial_link.h"
#include "link/serial/serial_status.h"
#include "support/scripted_operator.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <deque>
#include <memory>

using namespace tarvel;

namespace {

// Aborting turns a broken expectation into a crash that the fuzzer records.
void check(bool ok)
{
    if (!ok) std::abort();
}

// Answers the status and the line count at once; the data reply arrives one piece per
// wait.
class PiecePort : public SerialPort {
public:
    // Filled by the caller and moved into m_later only when a data request is written, so no reply
    // byte is visible before the request.
    std::deque<std::string> pieces;
    void setPortNumber(int) override {}
    int portNumber() const override { return 1; }
    bool open() override { return m_open = true; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    void setRtsHandshaking(bool) override {}
    void setRts(bool) override {}
    // Drops only bytes already waiting. Pieces still held in m_later survive a clear.
    void clearBuffers() override { m_waiting.clear(); }
    bool dsr() override { return true; }
    bool cts() override { return true; }
    bool write(const std::string& b) override
    {
        // The data-request literal is split after "\x10" so that E is not read as one more hex
        // digit of the escape.
        if (b == "?\r") m_waiting += "0";
        else if (b == "\x05T\r") m_waiting += "013";
        else if (b == "\x10R*\r" || b.rfind("\x10"
                                            "ED001",
                                            0) == 0)
            m_later.swap(pieces);
        return true;
    }
    // Counts only bytes already released, never the pieces still held back.
    int inBufferCount() override { return static_cast<int>(m_waiting.size()); }
    std::string readAll() override
    {
        std::string out;
        out.swap(m_waiting);
        return out;
    }
    // Takes at most n bytes from the front. If fewer are waiting, it returns only those.
    std::string read(int n) override
    {
        std::string out = m_waiting.substr(0, static_cast<size_t>(n));
        m_waiting.erase(0, out.size());
        return out;
    }
    // Each wait releases exactly one piece. Returning false once none are left is how the cycle
    // sees the reply stop.
    bool waitForBytes(int) override
    {
        if (m_later.empty()) return false;
        m_waiting += m_later.front();
        m_later.pop_front();
        return true;
    }

private:
    bool m_open = true;
    std::string m_waiting;
    std::deque<std::string> m_later;
};

// Picked by index 0..7 below, including a blank-padded and an empty tip text.
const char* const kTips[] = {"T", "H", "K", "C", "M", " T ", "", "X"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Values are taken in code order, so moving any Consume call changes what every later input
    // byte means.
    FuzzedDataProvider in(data, size);

    // Hata: every status text gets a text; a question is skipped only with a tray.
    {
        const std::string status = in.ConsumeRandomLengthString(4);
        const bool tray = in.ConsumeBool();
        const int stop = in.ConsumeIntegralInRange(-1, 2);
        // The pure status check runs first. Hata then runs with the same status and settings,
        // where only crashes and hangs are watched.
        const HataSorusu s = hataSorusu(status, tray, stop);
        check(!s.text.empty());
        check(s.ask || tray);
        PiecePort port;
        ScriptedOperator op;
        op.answer(in.ConsumeBool() ? Answer::Yes : Answer::No);
        Settings set;
        set.CiftCikisTepsisi = tray ? 1 : 0;
        set.HatadaDur = stop;
        Hata(status, set, op, port, {});
    }

    auto p = std::make_unique<Program>();
    p->layout.CizgiSayisi = 13;
    p->layout.KoyulukEsigi = in.ConsumeRandomLengthString(2);
    p->layout.BosIsareti = in.ConsumeBool() ? " " : in.ConsumeRandomLengthString(2);
    p->layout.OkumaYonu = in.ConsumeBool() ? "T" : "";
    p->settings.SR410 = in.ConsumeBool() ? 1 : 0;
    p->settings.KoyulukKullan = in.ConsumeIntegralInRange(0, 1);
    p->settings.KoyulukSiniri = in.ConsumeIntegralInRange(0, 9);
    p->state.BeklemeSiniri = 3;
    const int fields = in.ConsumeIntegralInRange(1, 24);
    p->layout.AlanSayisi = static_cast<int16_t>(fields);
    for (int i = 1; i <= fields; ++i) {
        Layout& l = p->layout;
        l.Tip.set(i, kTips[in.ConsumeIntegralInRange(0, 7)]);
        l.Harf.set(i, in.ConsumeRandomLengthString(12));
        l.AlanTuru.set(i, in.ConsumeRandomLengthString(3));
        l.AlanUzunlugu.set(i, in.ConsumeIntegralInRange(-2, 60));
        l.KayitUzunlugu.set(i, in.ConsumeRandomLengthString(3));
        l.x1.set(i, in.ConsumeIntegralInRange<int16_t>(-2, 120));
        l.x2.set(i, in.ConsumeIntegralInRange<int16_t>(-2, 120));
        l.y1.set(i, in.ConsumeIntegralInRange<int16_t>(-2, 20));
        l.y2.set(i, in.ConsumeIntegralInRange<int16_t>(-2, 20));
        l.Araligi.set(i, in.ConsumeIntegralInRange<int16_t>(0, 3));
        p->tables.SabitDeger.set(i, in.ConsumeRandomLengthString(5));
    }

    // The reply in pieces of at least one byte; the same bytes whole.
    std::deque<std::string> pieces;
    std::string whole;
    // Stops when the input runs out or the reply passes 4000 bytes. The last piece can take it up
    // to 63 bytes over.
    while (in.remaining_bytes() > 0 && whole.size() < 4000) {
        std::string piece = in.ConsumeRandomLengthString(64);
        // An empty piece becomes "\r" in both sequences, so each wait delivers at least one byte
        // and the whole and pieced replies stay byte-identical.
        if (piece.empty()) piece = "\r";
        whole += piece;
        pieces.push_back(std::move(piece));
    }

    // Each read gets a fresh port, operator and link. Only the Program carries state out through
    // its tables.
    auto readOnce = [&](std::deque<std::string> arriving, Program& prog) {
        PiecePort port;
        port.pieces = std::move(arriving);
        ScriptedOperator op;
        SerialLink link(port, op, prog.settings, {});
        SerialCycle cycle(prog, op, link);
        return cycle.readSheet();
    };
    // The copy is taken before either read, so both reads start from identical state.
    auto second = std::make_unique<Program>(*p);
    const SheetOutcome a = readOnce({whole}, *p);
    const SheetOutcome b = readOnce(pieces, *second);
    check(a == SheetOutcome::Validate || a == SheetOutcome::EndRun);
    // Blanks are trimmed around each piece, so results are compared only for replies without
    // blanks.
    if (whole.find(' ') == std::string::npos) {
        check(a == b);
        for (int i = 1; i <= fields; ++i) check(p->tables.AlanDegeri[i] == second->tables.AlanDegeri[i]);
    }
    return 0;
}
