#pragma once
// Where a Windows-1254 text meets a Qt widget. Header-only, so that tarvel_common stays
// free of Qt: only the code that links Qt includes it.
#include "common/text1254.h"

#include <QString>

#include <string>

namespace tarvel {

inline QString fromCp(const std::string& text) { return QString::fromStdString(cp1254ToUtf8(text)); }
// Characters outside the code page become '?'.
inline std::string toCp(const QString& text) { return utf8ToCp1254(text.toStdString()); }

} // namespace tarvel
