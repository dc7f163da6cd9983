#include "win32/guard.h"

#include "win32/text.h"

#include <exception>

#include <windows.h>

namespace tarvel::win32 {

std::string currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void reportError(const ErrorSink& sink, const std::string& what) noexcept
{
    try {
        OutputDebugStringW(widen("Tarvel: " + what + "\n").c_str());
        // The sink may show a box whose own callbacks fail in turn: one report at a time.
        static thread_local bool reporting = false;
        if (!sink || reporting) return;
        reporting = true;
        try {
            sink(what);
        } catch (...) {
        }
        reporting = false;
    } catch (...) {
    }
}

} // namespace tarvel::win32
