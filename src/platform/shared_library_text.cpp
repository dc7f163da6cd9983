/*
 * Words a LoadError in English by its kind, adding the system's detail in parentheses where there
 * is one; None and NotFound give no text.
 */
#include "platform/shared_library.h"

namespace tarvel {

std::string LoadError::text() const
{
    switch (kind) {
    case Kind::None:
    case Kind::NotFound: return {};
    case Kind::WrongArchitecture:
        // program64 decides whether the library is called 32-bit or only foreign to this program.
        return program64
                   ? "a 32-bit library, which this 64-bit program cannot load" +
                         (detail.empty() ? "" : " (" + detail + ")")
                   : "built for another architecture than this program" + (detail.empty() ? "" : " (" + detail + ")");
    case Kind::DependencyMissing: return "a library it needs is missing (" + detail + ")";
    case Kind::AccessDenied: return "access denied (" + detail + ")";
    case Kind::Other: return detail;
    }
    return detail;
}

} // namespace tarvel
