/*
 * Turns a version record into a line of text. The platform id picks a branch: a fixed name, the 9x
 * table, or the NT path, which appends base name, edition, architecture and service pack with
 * build in that order. The names and editions on the NT path bring their own trailing space, so
 * they join without separators and an empty edition leaves no gap. A version the 9x table does not
 * know gives an empty string.
 */
#include "ancillary/SystemDescription.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::uint32_t kPlatformWin32s = 0;
constexpr std::uint32_t kPlatformWindows9x = 1;
constexpr std::uint32_t kPlatformNt = 2;
constexpr std::uint8_t kWorkstation = 1;
constexpr std::uint16_t kArchitectureIntel = 0;
constexpr std::uint16_t kArchitectureAmd64 = 9;
constexpr std::uint16_t kSuiteEnterprise = 0x2;
constexpr std::uint16_t kSuiteDatacenter = 0x80;
constexpr std::uint16_t kSuitePersonal = 0x200;
constexpr std::uint16_t kSuiteBlade = 0x400;
constexpr std::uint16_t kSuiteHomeServer = 0x8000;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

char ServicePackLetter(const WindowsVersionInfo& info) {
    // On 9x the record's text has a space before the letter, as in " C", hence index 1; a shorter
    // text gives a zero that matches no letter.
    return info.servicePack.size() > 1 ? info.servicePack[1] : '\0';
}

std::string DescribeWindows9x(const WindowsVersionInfo& info) {
    if (info.major != 4)
        return {};
    const char letter = ServicePackLetter(info);
    switch (info.minor) {
    case 0:
        return std::string("Microsoft Windows 95 ") +
               (letter == 'C' || letter == 'B' ? "OSR2 " : "");
    case 10:
        return std::string("Microsoft Windows 98 ") + (letter == 'A' ? "SE " : "");
    case 90:
        return "Microsoft Windows Millennium Edition\n";
    default:
        return {};
    }
}

std::string ServerOf2003(const WindowsVersionInfo& info) {
    // The Home Server bit wins over the R2 mark when both are set.
    if (info.suiteMask & kSuiteHomeServer)
        return "Windows Home Server, ";
    if (info.serverR2 != 0)
        return "Windows Server 2003 R2, ";
    return "Microsoft Windows Server 2003, ";
}

std::string NtBaseName(const WindowsVersionInfo& info) {
    const bool workstation = info.productType == kWorkstation;
    if (info.major == 10)
        return workstation ? "Windows 10 " : "Windows Server 2016, ";
    if (info.major == 6) {
        switch (info.minor) {
        case 0:
            return workstation ? "Windows Vista " : "Windows Server 2008, ";
        case 1:
            return workstation ? "Windows 7 " : "Windows Server 2008 R2, ";
        case 2:
            return workstation ? "Windows 8 " : "Windows Server 2012, ";
        case 3:
            return workstation ? "Windows 8.1 " : "Windows Server 2012 R2, ";
        default:
            return workstation ? "Windows " : "Windows Server, ";
        }
    }
    if (info.major == 5 && info.minor == 2)
        return ServerOf2003(info); // the x64 workstation is described apart
    if (info.major == 5 && info.minor == 1)
        return "Microsoft Windows XP ";
    if (info.major == 5 && info.minor == 0)
        return "Microsoft Windows 2000 ";
    if (info.major <= 4)
        return "Microsoft Windows NT ";
    // Reached by 5.3 and up, by majors 7 to 9 and by those above 10; the later parts are still
    // appended to the empty name.
    return {};
}

std::string ServerEdition(const WindowsVersionInfo& info) {
    const std::uint16_t suite = info.suiteMask;
    if (info.major == 5 && info.minor == 2) {
        // Datacenter is tested first because a system can carry the Enterprise bit as well: 0x82
        // reads Datacenter Edition.
        if (suite & kSuiteDatacenter)
            return "Datacenter Edition ";
        if (suite & kSuiteEnterprise)
            return "Enterprise Edition ";
        // An equality, not a bit test: 0x400 alone is Web Edition, while 0x400 with another bit
        // such as 0x10 falls to Standard.
        if (suite == kSuiteBlade)
            return "Web Edition ";
        return "Standard Edition ";
    }
    if (info.major == 5 && info.minor == 0) {
        if (suite & kSuiteDatacenter)
            return "Datacenter Server ";
        if (suite & kSuiteEnterprise)
            return "Advanced Server ";
        return "Server ";
    }
    if (info.major == 4)
        return suite & kSuiteEnterprise ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
    // Version 6 and later get no edition here: the base name already says it is a server.
    return {};
}

std::string ServicePackAndBuild(const WindowsVersionInfo& info) {
    // The low word holds the build number; some Windows versions keep the version numbers in the
    // high word.
    const std::string build = std::to_string(info.build & 0xFFFF);
    // Service Pack 6a reports itself as 6, so the hotfix mark tells them apart.
    if (info.major == 4 && info.servicePack == "Service Pack 6" && info.hotfixQ246009)
        return "Service Pack 6a (Build " + build + ")\n";
    return info.servicePack + " (Build " + build + ")";
}

std::string DescribeNt(const WindowsVersionInfo& info) {
    // Must precede NtBaseName, which reads 5.2 as Server 2003. This description carries no service
    // pack or build.
    if (info.major == 5 && info.minor == 2 && info.productType == kWorkstation &&
        info.architecture == kArchitectureAmd64)
        return "Windows XP Professional x64 Edition";
    std::string text = NtBaseName(info);

    // With the plain query, productType and suiteMask are not consulted for the edition; the
    // registry's product type names it, and without that the text ends after the base name.
    if (info.query == WindowsVersionInfo::Query::PlainOnly) {
        if (!info.registryProductType)
            return text;
        const std::string& type = *info.registryProductType;
        if (SameIgnoringCase(type, "WINNT"))
            text += "Workstation ";
        else if (SameIgnoringCase(type, "LANMANNT"))
            text += "Server ";
        else if (SameIgnoringCase(type, "SERVERNT"))
            text += "Advanced Server ";
        text += std::to_string(info.major) + "." + std::to_string(info.minor) + " ";
    } else if (info.productType == kWorkstation) {
        if (info.major == 4)
            text += "Workstation 4.0 ";
        else if (info.suiteMask & kSuitePersonal)
            text += "Home Edition ";
        else
            text += "Professional ";
    } else if (info.productType == 2 || info.productType == 3) {
        // Product types 2 and 3 are the domain controller and the server.
        text += ServerEdition(info);
    }

    if (info.major > 5) {
        if (info.architecture == kArchitectureAmd64)
            text += "(x64) ";
        else if (info.architecture == kArchitectureIntel)
            text += "(x32) ";
    }
    // Version 5.2, type 3, suite 0x2, no R2, Service Pack 2 and build 3790 give "Microsoft Windows
    // Server 2003, " + "Enterprise Edition " + "Service Pack 2 (Build 3790)".
    return text + ServicePackAndBuild(info);
}

} // namespace

std::string DescribeWindowsVersion(const WindowsVersionInfo& info) {
    switch (info.platformId) {
    case kPlatformWin32s:
        return "Microsoft Win32s\n";
    case kPlatformWindows9x:
        return DescribeWindows9x(info);
    case kPlatformNt:
        return DescribeNt(info);
    default:
        return {};
    }
}

std::string DescribeRunningSystem() {
#ifdef _WIN32
    const auto info = ReadWindowsVersionInfo();
    return info ? DescribeWindowsVersion(*info) : std::string();
#else
    return DescribeOtherSystem();
#endif
}
