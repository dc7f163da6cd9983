// Every Windows program carries its icon, its version information and its manifest,
// and the version it states is the build's.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path binFolder()
{
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path();
}

// Marks the first resource found and stops the enumeration (a callback of the system's
// calling convention, which a lambda cannot be on 32-bit Windows).
BOOL CALLBACK markFound(HMODULE, LPCWSTR, LPWSTR, LONG_PTR seen)
{
    *reinterpret_cast<bool*>(seen) = true;
    return FALSE;
}

// The FileVersion of the version information's first translation.
std::wstring fileVersion(const std::filesystem::path& exe)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(exe.c_str(), 0, size, data.data())) return {};
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof(Translation))
        return {};
    wchar_t key[64];
    swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", translation->language, translation->codePage);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&value), &length) || length == 0) return {};
    return std::wstring(value, length - 1);
}

TEST(WindowsPrograms, CarryIconVersionAndManifest)
{
    int programs = 0;
    for (const wchar_t* name : {L"tarvel-run.exe", L"Tarvel495D.exe", L"Tarvel483D.exe"}) {
        const std::filesystem::path exe = binFolder() / name;
        if (!std::filesystem::exists(exe)) continue; // the window programs where this build has them
        SCOPED_TRACE(exe.string());
        ++programs;
        HMODULE module =
            LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr);
        const auto has = [module](LPCWSTR type) {
            bool found = false;
            EnumResourceNamesW(module, type, markFound, reinterpret_cast<LONG_PTR>(&found));
            return found;
        };
        EXPECT_TRUE(has(RT_VERSION));
        EXPECT_TRUE(has(RT_GROUP_ICON));
        EXPECT_TRUE(has(RT_MANIFEST));
        FreeLibrary(module);
        EXPECT_EQ(fileVersion(exe), TARVEL_FILE_VERSION);
    }
    EXPECT_GE(programs, 1);
}

} // namespace
