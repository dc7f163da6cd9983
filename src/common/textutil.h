#pragma once
// Small text helpers on Windows-1254 byte strings.
#include <string>
#include <string_view>

namespace tarvel {

// a-z to A-Z (so i becomes I, never İ) and ç ğ ı ö ş ü to Ç Ğ I Ö Ş Ü.
char upperChar(char c);
std::string upper(std::string_view text);

// Surrounding spaces removed (only the space character, as the run's trimming does).
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

// Case-insensitive equality by upperChar, the way the hidden list box matches entries.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The lines of a text file held in memory: CR LF ends a line, and so does a lone CR or
// LF, so a file edited on another system still reads; a last line without an ending
// counts. The lines are views into the text.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // The next line; false once the text has ended.
    bool next(std::string_view& line);
    // Whether the line next() gave last was closed by a line ending (not the text's end).
    bool lineEnded() const { return m_ended; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    bool m_ended = false;
};

// The lines of a text that comes in pieces (a large file read block by block), split
// as LineReader splits a whole text, also where a line or a CR LF falls between two
// pieces. Each line goes to a callback; a line that spans pieces is joined first.
class PieceLineReader {
public:
    // Hands each line the piece completes to line(std::string_view).
    template <class LineFn>
    void feed(std::string_view piece, LineFn&& line)
    {
        if (piece.empty()) return; // an empty piece keeps a CR's claim on the next LF
        if (m_afterCr && piece.front() == '\n') piece.remove_prefix(1);
        m_afterCr = false;
        if (piece.empty()) return;
        m_afterCr = piece.back() == '\r';
        LineReader lines(piece);
        std::string_view l;
        while (lines.next(l)) {
            if (!lines.lineEnded()) {
                m_carry.append(l);
                break;
            }
            if (m_carry.empty()) {
                line(l);
            } else {
                m_carry.append(l);
                line(std::string_view(m_carry));
                m_carry.clear();
            }
        }
    }
    // Hands over the last line when the text ended inside it.
    template <class LineFn>
    void finish(LineFn&& line)
    {
        if (!m_carry.empty()) line(std::string_view(m_carry));
    }
    // The text so far ends inside a line (what a crash or a full disk leaves).
    bool insideLine() const { return !m_carry.empty(); }

private:
    std::string m_carry;
    bool m_afterCr = false; // the last piece ended with CR: a leading LF belongs to it
};

// Characters [pos, pos+len) with 0-based pos, clipped to the text: never throws.
std::string_view safeMid(std::string_view text, size_t pos, size_t len = std::string_view::npos);

} // namespace tarvel
