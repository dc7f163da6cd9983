/*
 * Models a serial wire in both directions with explicit time. Each byte written gets the moment
 * its last bit arrives, queued after the bytes still travelling that way, and atReader or
 * toProgram releases it once that moment has passed. Bytes toward the program can be held back and
 * released in packets, and a close marker can follow them. nextDue tells the caller when to look
 * again.
 */
#include "sim/reader_sim_line.h"

#include <algorithm>

namespace tarvel::sim {

SimLine::SimLine(int baud, int packetMs)
    : m_byte(baud > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / baud))
                      : Clock::duration{}),
      m_packet(std::chrono::milliseconds(std::max(packetMs, 0)))
{
}

void SimLine::fromProgram(const std::string& bytes, Time now)
{
    // Bytes start after whatever is still travelling, so three bytes written while two are in
    // flight arrive after those two.
    Time t = std::max(now, m_inFree);
    for (char c : bytes) {
        t += m_byte;
        m_in.push_back({c, t, false});
    }
    m_inFree = t;
}

std::string SimLine::atReader(Time now)
{
    std::string out;
    while (!m_in.empty() && m_in.front().at <= now) {
        out += m_in.front().c;
        m_in.pop_front();
    }
    return out;
}

void SimLine::fromReader(const std::string& bytes, Time now, bool closeAfter)
{
    Time t = std::max(now, m_outFree);
    for (char c : bytes) {
        t += m_byte;
        m_out.push_back({c, t, false});
    }
    m_outFree = t;
    if (closeAfter) m_out.push_back({0, t, true});
}

std::string SimLine::toProgram(Time now, bool& closing)
{
    std::string out;
    if (m_out.empty()) return out;
    // An adapter's period starts with the first byte it holds; at its end it hands over
    // every byte that has come in by then.
    const Time handOver = m_packet.count() > 0 ? m_out.front().at + m_packet : now;
    if (now < handOver) return out;
    const Time upTo = std::min(handOver, now);
    while (!m_out.empty() && m_out.front().at <= upTo) {
        // Bytes ahead of the marker are still returned, and everything behind it is dropped.
        if (m_out.front().close) {
            closing = true;
            m_out.clear();
            break;
        }
        out += m_out.front().c;
        m_out.pop_front();
    }
    return out;
}

std::optional<SimLine::Time> SimLine::nextDue() const
{
    std::optional<Time> due;
    if (!m_in.empty()) due = m_in.front().at;
    if (!m_out.empty()) {
        const Time out = m_out.front().at + m_packet;
        due = due ? std::min(*due, out) : out;
    }
    return due;
}

} // namespace tarvel::sim
