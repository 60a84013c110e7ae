#pragma once
// What the running system says about itself, for the About box: the Windows version record,
// a description of any other system, and the physical memory still available.

#include <cstdint>
#include <optional>
#include <string>

// The version data Windows reports (extended or plain version query, native system
// information, the server R2 metric and the registry values the description looks at).
struct WindowsVersionInfo {
    enum class Query { Extended, PlainOnly };
    Query query = Query::Extended;
    std::uint32_t platformId = 2; // 0 Win32s, 1 Windows 95/98/Me, 2 NT
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::string servicePack;        // the service-pack text, e.g. "Service Pack 3"
    std::uint8_t productType = 0;   // 1 workstation, 2 domain controller, 3 server
    std::uint16_t suiteMask = 0;    // the product suites
    std::uint16_t architecture = 0; // native processor architecture: 0 Intel, 9 AMD64
    int serverR2 = 0;               // system metric 89
    // "ProductType" under SYSTEM\CurrentControlSet\Control\ProductOptions, when readable.
    std::optional<std::string> registryProductType;
    // Whether the key of the NT 4.0 hotfix Q246009 (Service Pack 6a) exists.
    bool hotfixQ246009 = false;
};

// The running Windows' version record; none where the version queries fail or on other systems.
std::optional<WindowsVersionInfo> ReadWindowsVersionInfo();

// The running system as its user knows it, for systems other than Windows: the
// distribution's name and version, the kernel and its release, and the architecture.
std::string DescribeOtherSystem();

// Physical memory available to programs now, in bytes; none when the system does not say.
std::optional<std::uint64_t> AvailableMemoryBytes();
