#pragma once
// Every window procedure, dialog procedure, hook and timer callback of the program runs
// its work through guard(): an exception thrown through user32 ends a 32-bit MinGW
// program at once (its unwinding cannot cross the system's frames), so none may leave.
#include <functional>
#include <string>

namespace tarvel::win32 {

// Where a window reports an exception its callbacks caught: the program shows it to
// the operator, a test records it. Empty: the debugger's output only.
using ErrorSink = std::function<void(const std::string& what)>;

// Writes the error to the debugger's output and hands it to the sink, never letting an
// exception of the sink itself out, nor a second report in while one is shown.
void reportError(const ErrorSink& sink, const std::string& what) noexcept;
std::string currentExceptionText();

template <typename Result, typename Work>
Result guard(const ErrorSink& sink, Result fallback, Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        reportError(sink, currentExceptionText());
    }
    return fallback;
}

template <typename Work>
void guard(const ErrorSink& sink, Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
        reportError(sink, currentExceptionText());
    }
}

} // namespace tarvel::win32
