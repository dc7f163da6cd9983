#pragma once
// Runs a function when its scope is left, by a return or by an exception: the state a
// routine must put back on every way out is then written once.
#include <utility>

namespace tarvel {

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

} // namespace tarvel
