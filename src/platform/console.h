#pragma once
// The operator's console: where tarvel-run's messages go and its typed answers come
// from. On a Windows console text goes through the wide-character calls, so Turkish
// letters show and are kept whatever the console's code page; to and from a pipe or a
// file it is UTF-8 bytes. Every text here is UTF-8.
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tarvel {

// UTF-8 and UTF-16 for the wide console calls; a malformed sequence or a lone
// surrogate becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view utf8) = 0; // shown at once
};

class LineInput {
public:
    virtual ~LineInput() = default;
    // The next line as typed, without its line end; nothing at the end of the input.
    virtual std::optional<std::string> readLine() = 0;
    // A person types the answers (a console or a terminal), not a file or a pipe.
    virtual bool interactive() const = 0;
};

// Lines from a stream of UTF-8 bytes (an answers file, a pipe): CR LF or LF ends a
// line, and a UTF-8 byte-order mark before the first line (what Notepad writes) is no
// part of it. `interactive` tells whether a person types them.
class StreamLineInput : public LineInput {
public:
    explicit StreamLineInput(std::istream& in, bool interactive = false) : m_in(in), m_interactive(interactive) {}
    std::optional<std::string> readLine() override;
    bool interactive() const override { return m_interactive; }

private:
    std::istream& m_in;
    bool m_interactive;
    bool m_first = true;
};

class StreamTextOutput : public TextOutput {
public:
    explicit StreamTextOutput(std::ostream& out) : m_out(out) {}
    void write(std::string_view utf8) override;

private:
    std::ostream& m_out;
};

// This process's standard error and standard input, each a console's wide calls when
// it is a Windows console and UTF-8 bytes otherwise. Standard input is interactive on a
// console or a terminal.
std::unique_ptr<TextOutput> standardError();
std::unique_ptr<LineInput> standardInput();

// The console was made for this process alone and its input and messages are that
// console's: on Windows, a double click on the program opened it, and it closes with
// the program. Never so with either of them redirected, nor elsewhere.
bool consoleOwnedAlone();

} // namespace tarvel
