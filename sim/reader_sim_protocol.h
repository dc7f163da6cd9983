#pragma once
// The serial reader simulator's protocol, apart from its pseudo-terminal: bytes in,
// bytes out, played from a deck. The answers follow the command protocol the program
// speaks (see README.md, "tarvel-reader-sim").
#include "sim/deck.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::sim {

// One stored reading window: the lines and columns it covers, and its mode digits.
struct SimWindow {
    std::vector<int> lines, columns;
    bool box = false; // mode "122"
};

// Parses a window text "LLNNSSCCMMTTmmm" (first line, span, step, first column, span,
// step, mode). Nothing for a text that is not 15 digits.
std::optional<SimWindow> parseWindowText(const std::string& text);

// The field line of one window on one face (mode 112 or 122), without its CR.
std::string fieldLine(const DeckSheet& sheet, bool back, const SimWindow& w);
// The SR-410 answer: one line per front timing line, each ended by CR.
std::string sr410Reply(const DeckSheet& sheet);

// The control byte names of the byte log ("CR" for 13); empty for printable bytes.
std::string controlName(unsigned char c);
// One received byte as the log writes it.
std::string logByte(unsigned char c);

struct SimFaults {
    bool noAck = false;                 // the reset gets no answer
    int garbageSheet = 0;               // that sheet's status is answered with garbage
    int cutSheet = 0, cutBytes = 0;     // that sheet's front data stops after n bytes
    int slowSheet = 0, slowMs = 0;      // that sheet's front data, one byte every ms
    int closeSheet = 0, closeBytes = 0; // after n bytes of that sheet's front data the
                                        // link closes
    bool extraLine = false;             // every field-line reply has one line too many
};

// How the reader takes its time (all 0: at once).
struct SimTiming {
    int feedMs = 0;      // from "?" to the status: the feed of the sheet
    int linePauseMs = 0; // a pause after every line of a data reply
};

inline constexpr const char* kGarbage = "\x7f#\x15";

class ReaderSim {
public:
    // statusDelayMs: with unprompted, how long after a sheet's data request the next
    // sheet's status follows (the reader feeding it), so that it never joins the reply.
    ReaderSim(Deck deck, bool duplex, bool unprompted, SimFaults faults, int statusDelayMs = 0, SimTiming timing = {});

    // Windows a reader keeps from its own set-up (for makers that are sent none).
    void preloadWindow(const std::string& text);

    struct Output {
        std::string bytes;
        int perByteMs = 0;       // > 0: sent one byte at a time
        int linePauseMs = 0;     // > 0: a pause after each CR
        bool closeAfter = false; // the link closes after these bytes
        int delayMs = 0;         // sent this long after the bytes before it
    };
    // Bytes received from the program; the answers to send, in order.
    std::vector<Output> receive(const std::string& bytes);
    // What is sent before anything is received (--unprompted: the first status).
    std::vector<Output> start();

    // Notes for standard error (a rejected sheet), taken and cleared.
    std::vector<std::string> takeNotes();

private:
    std::vector<Output> command(const std::string& c);
    std::string statusOf(int sheet) const;
    const DeckSheet* current() const;
    Output dataReply(std::string reply);
    void restoreWindows();

    Deck m_deck;
    bool m_duplex;
    bool m_unprompted;
    int m_statusDelayMs;
    SimFaults m_faults;
    SimTiming m_timing;
    std::string m_pending; // bytes of the command being received
    int m_sheet = 0;       // 1-based sheet in hand; 0 before the first
    enum class Head { None, Front, Back } m_head = Head::None;
    std::vector<SimWindow> m_front, m_back, m_preFront, m_preBack;
    std::vector<std::string> m_notes;
};

} // namespace tarvel::sim
