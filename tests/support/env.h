#pragma once
// Environment variables for the tests, on Linux and on Windows alike.
#include <cstdlib>
#include <string>

namespace tarvel::test {

inline void setEnv(const std::string& name, const std::string& value, bool replace = true)
{
    if (!replace && std::getenv(name.c_str())) return;
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unsetEnv(const std::string& name)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), ""); // an empty value removes the variable
#else
    ::unsetenv(name.c_str());
#endif
}

} // namespace tarvel::test
