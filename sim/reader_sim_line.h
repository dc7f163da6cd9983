#pragma once
// The wire between the program and the simulated reader, for real timing: every byte
// takes its time on the line at the chosen speed (10 bits a byte), both ways, and a USB
// serial adapter may hold the reader's bytes and hand them over in packets. Time is
// passed in, so the line can be driven by a test clock as well as by the real one.
#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace tarvel::sim {

class SimLine {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;

    // baud 0: bytes take no time; packetMs 0: bytes are handed over as they arrive.
    SimLine(int baud, int packetMs);

    // Bytes the program wrote at `now`; the reader has them once they crossed the line.
    void fromProgram(const std::string& bytes, Time now);
    // The program's bytes that have reached the reader by `now`.
    std::string atReader(Time now);

    // Bytes the reader starts to send at `now` (after whatever is still on the line);
    // closeAfter: the link closes once they are handed over.
    void fromReader(const std::string& bytes, Time now, bool closeAfter = false);
    // The reader's bytes handed to the program by `now`; closing is set once the link
    // is to close.
    std::string toProgram(Time now, bool& closing);

    // When the next byte is due either way; nothing when the line is idle.
    std::optional<Time> nextDue() const;

private:
    struct Byte {
        char c;
        Time at;    // when its last bit is on the far side
        bool close; // no byte: the link closes here
    };
    Clock::duration m_byte{};
    Clock::duration m_packet{};
    std::deque<Byte> m_in, m_out;
    Time m_inFree{}, m_outFree{};
};

} // namespace tarvel::sim
