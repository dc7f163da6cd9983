#pragma once
// The per-field tables: slots 1..500, slot 0 unused. A write beyond the room is
// ignored and a read beyond it gives the empty value, so a hostile layout or a stale
// index can never reach outside the table.
#include <array>

namespace tarvel {

inline constexpr int kFieldSlots = 500;

template <typename T>
class PerField {
public:
    const T& operator[](int i) const { return inRange(i) ? m_slots[i] : m_empty; }
    // Writable slot; an index outside 1..500 gives a scratch slot whose writes vanish.
    T& at(int i)
    {
        if (inRange(i)) return m_slots[i];
        m_scratch = T{};
        return m_scratch;
    }
    void set(int i, const T& v)
    {
        if (inRange(i)) m_slots[i] = v;
    }
    void fill(const T& v)
    {
        for (int i = 1; i <= kFieldSlots; ++i) m_slots[i] = v;
    }
    static constexpr bool inRange(int i) { return i >= 1 && i <= kFieldSlots; }

private:
    std::array<T, kFieldSlots + 1> m_slots{};
    T m_empty{};
    T m_scratch{};
};

} // namespace tarvel
