#pragma once
// Names of files and folders are the system's own text: UTF-8 bytes on Linux, wide
// characters on Windows. File contents and every text of the run are Windows-1254.
// A name becomes a text (shown in the window, written into a settings line or an
// imprint) and a text becomes a name only through these functions.
//
// A name that Windows-1254 cannot hold in full (a character outside the code page) is
// still opened, created and deleted by exactly that name; only its text shows '?' for
// each such character. A name whose bytes are not valid UTF-8 (written by an older
// Windows program, or copied from its medium) reads as Windows-1254 bytes.
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvel {

// The Windows-1254 text of a name.
std::string nameText(const std::filesystem::path& name);
// The UTF-8 text of a name, for the window and the terminal.
std::string nameUtf8(const std::filesystem::path& name);

// The name a Windows-1254 text stands for (a layout name kept in the settings file).
std::filesystem::path textName(std::string_view cp1254);
// The name a UTF-8 text stands for (the window's boxes, the command line).
std::filesystem::path utf8Name(std::string_view utf8);

// The name as an older Windows program wrote it: every character as its Windows-1254
// byte. Empty when that is no other name (a plain ASCII name, a character outside the
// code page, a system whose names are wide characters).
std::filesystem::path cp1254Form(const std::filesystem::path& name);

// The name of an existing file or folder: the name itself when it exists, otherwise its
// Windows-1254 form when that exists (the last part alone first, then the whole path),
// otherwise the name itself, so that a new file is made under the name given.
std::filesystem::path existingName(const std::filesystem::path& name);

// A name's UTF-8 text upper-cased by the program's rule (a-z to A-Z, i to I, and
// ç ğ ı ö ş ü to Ç Ğ I Ö Ş Ü); characters outside the code page are kept as they are.
std::string upperNameUtf8(std::string_view utf8);

} // namespace tarvel
