#include "layout/field_facts.h"

#include "common/numbers.h"
#include "common/textutil.h"

namespace tarvel {

namespace {

// Far beyond any field a sheet holds; the caps only keep odd layouts from asking for
// texts of absurd size.
constexpr int64_t kMaxFieldWidth = 1000000;
constexpr int64_t kMaxRecordWidth = 1000000000;

} // namespace

char kindLetter(const Layout& layout, int field)
{
    const std::string& t = layout.AlanTuru[field];
    return t.empty() ? '\0' : upperChar(t[0]);
}

int fieldWidth(const Layout& layout, int field)
{
    return static_cast<int>(cappedCount(layout.AlanUzunlugu[field], kMaxFieldWidth));
}

size_t recordWidth(const Layout& layout, int field)
{
    return static_cast<size_t>(cappedCount(leadingNumber(layout.KayitUzunlugu[field]), kMaxRecordWidth));
}

std::string unmarkedFieldValue(const Layout& layout, int field)
{
    const std::string& mark = layout.BosIsareti;
    return std::string(recordWidth(layout, field), mark.empty() ? ' ' : mark[0]);
}

std::string undecodedValue(const Layout& layout, int field)
{
    const std::string& mark = layout.HataIsareti;
    return std::string(recordWidth(layout, field), mark.empty() ? '*' : mark[0]);
}

} // namespace tarvel
