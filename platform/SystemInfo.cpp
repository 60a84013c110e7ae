/*
 * Collects facts about the running system, with one set of functions for Windows and another for
 * other systems, chosen when compiling. Both sets define the same three public functions, so
 * callers need no platform test: ReadWindowsVersionInfo gives none outside Windows, and
 * DescribeOtherSystem gives an empty text on it.
 */
#include "platform/SystemInfo.h"

#include <QString>
#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the size includes the closing zero, so 1 means an empty text and 0 a failure.
    // The string is made one shorter, and the second call puts the zero on its terminator.
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::optional<std::string> ReadProductOptionsType() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t value[40] = {}; // at most 80 bytes
    // Keeps the last character out of reach, so the text ends in a zero even if the registry value
    // has none. A longer value makes the query fail, which gives none.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    const LONG read = RegQueryValueExW(key, L"ProductType", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS)
        return std::nullopt;
    return Utf8(value);
}

// Only the existence of the key counts; no value in it is read.
bool HotfixQ246009Present() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

std::optional<WindowsVersionInfo> ReadWindowsVersionInfo() {
    WindowsVersionInfo info;
    OSVERSIONINFOEXW version = {};
    // The size tells Windows which structure it gets, so it must be set before the call. The
    // second try passes the size of the plain structure, and product type and suite mask then stay
    // 0.
    version.dwOSVersionInfoSize = sizeof(version);
#pragma warning(suppress : 4996) // the version the program reports is the one it is told
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) {
        version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
#pragma warning(suppress : 4996)
        if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)))
            return std::nullopt;
        info.query = WindowsVersionInfo::Query::PlainOnly;
    } else {
        info.productType = version.wProductType;
        info.suiteMask = version.wSuiteMask;
    }
    info.platformId = version.dwPlatformId;
    info.major = version.dwMajorVersion;
    info.minor = version.dwMinorVersion;
    info.build = version.dwBuildNumber;
    info.servicePack = Utf8(version.szCSDVersion);

    SYSTEM_INFO system = {};
    using NativeInfo = void(WINAPI*)(LPSYSTEM_INFO);
    // Looked up at run time, so the program also starts where kernel32 lacks this function.
    // GetSystemInfo alone would give a 32-bit program on 64-bit Windows the emulated architecture.
    const auto native = reinterpret_cast<NativeInfo>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetNativeSystemInfo"));
    if (native != nullptr)
        native(&system);
    else
        GetSystemInfo(&system);
    info.architecture = system.wProcessorArchitecture;
    info.serverR2 = GetSystemMetrics(SM_SERVERR2);
    info.registryProductType = ReadProductOptionsType();
    info.hotfixQ246009 = HotfixQ246009Present();
    return info;
}

std::string DescribeOtherSystem() {
    return {};
}

std::optional<std::uint64_t> AvailableMemoryBytes() {
    MEMORYSTATUSEX status = {};
    // The call fails unless the length is set first.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return std::nullopt;
    return status.ullAvailPhys;
}

#else

std::optional<WindowsVersionInfo> ReadWindowsVersionInfo() {
    return std::nullopt;
}

std::string DescribeOtherSystem() {
    std::string text = QSysInfo::prettyProductName().toStdString();
    utsname names = {};
    // Adds the kernel and machine, as in ", Linux 6.1.0, x86_64"; if uname fails, the product name
    // stands alone.
    if (uname(&names) == 0)
        text += std::string(", ") + names.sysname + " " + names.release + ", " + names.machine;
    return text;
}

std::optional<std::uint64_t> AvailableMemoryBytes() {
    // What programs can still have without swapping: MemAvailable where the kernel reports
    // it (free memory alone leaves out the caches it gives back).
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        // The file counts in units of 1024 bytes: "MemAvailable: 2048 kB" gives 2097152. Lines
        // that do not start with a name and a number are passed over.
        if (fields >> name >> kilobytes && name == "MemAvailable:")
            return kilobytes * 1024;
    }
    // Reached when the file cannot be read or has no such line; sysconf returns -1 for a value it
    // cannot give.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0)
        return std::nullopt;
    // Widened before multiplying, as 1048576 pages of 4096 bytes would overflow a 32-bit long.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

#endif
