/*
 * Feeds hand-made version records to DescribeWindowsVersion and compares the whole text, spaces
 * and line ends included, so results for every listed Windows version can be checked on any
 * system. Two helpers build the records for the NT and the 9x families, and the tests then set the
 * few fields the helpers leave alone. The last test is built only outside Windows and compares
 * DescribeRunningSystem with what uname reports for the machine it runs on.
 */
#include "ancillary/SystemDescription.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/utsname.h>
#endif

namespace {

using Query = WindowsVersionInfo::Query;

// Builds a record of the NT family, platform 2. The defaulted arguments stand for architecture 0,
// no service pack and no suite bits, so a case names only what differs.
WindowsVersionInfo Nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType,
                      std::uint16_t architecture = 0, std::string servicePack = "",
                      std::uint16_t suiteMask = 0) {
    WindowsVersionInfo info;
    info.platformId = 2;
    info.major = major;
    info.minor = minor;
    // 2600 is 0x0A28, so the whole field is 0x0A280A28; a description that used all 32 bits would
    // not print "Build 2600".
    info.build = 0x0A280000u | 2600; // only the low 16 bits count
    info.productType = productType;
    info.architecture = architecture;
    info.servicePack = std::move(servicePack);
    info.suiteMask = suiteMask;
    return info;
}

// Platform 1 always has major 4 here; the minor number and the service pack text tell the systems
// apart. The build is left as it is, since none of the expected texts shows it.
WindowsVersionInfo Win9x(std::uint32_t minor, std::string servicePack) {
    WindowsVersionInfo info;
    info.platformId = 1;
    info.major = 4;
    info.minor = minor;
    info.servicePack = std::move(servicePack);
    return info;
}

} // namespace

// Product type 1 gives the workstation names, while 2 and 3 both give server names. An empty
// service pack still leaves its two surrounding spaces, hence the double space before "(Build".
// Version 6.4 has no name of its own and falls back to plain "Windows" or "Windows Server".
TEST(SystemDescription, WindowsNtByVersionProductSuiteAndArchitecture) {
    constexpr std::uint8_t kWork = 1, kDomain = 2, kServer = 3;
    // From version 6 on, 0 is written as (x32) and 9 as (x64), while 12 adds nothing. On 5.2 with
    // a workstation type, 9 selects the x64 Edition text, which drops the service pack and the
    // build.
    constexpr std::uint16_t kIntel = 0, kAmd64 = 9, kArm64 = 12;
    WindowsVersionInfo r2 = Nt(5, 2, kServer, kIntel, "Service Pack 2");
    // Same version and product type as the other 5.2 servers; this field alone changes the name to
    // "2003 R2".
    r2.serverR2 = 1;
    // The suite mask picks the edition: 0x200 Home, 0x80 Datacenter, 0x2 Enterprise. On 5.2 the
    // mask 0x400 gives the Web Edition but 0x410 the Standard one, so that value has to match as a
    // whole and not as a bit.
    const struct {
        WindowsVersionInfo info;
        const char* text;
    } cases[] = {
        {Nt(10, 0, kWork, kAmd64), "Windows 10 Professional (x64)  (Build 2600)"},
        {Nt(10, 0, kWork, kIntel, "", 0x200), "Windows 10 Home Edition (x32)  (Build 2600)"},
        {Nt(10, 0, kServer, kAmd64, "", 0x80), "Windows Server 2016, (x64)  (Build 2600)"},
        {Nt(6, 0, kWork, kIntel, "Service Pack 2"),
         "Windows Vista Professional (x32) Service Pack 2 (Build 2600)"},
        {Nt(6, 1, kDomain, kAmd64, "Service Pack 1"),
         "Windows Server 2008 R2, (x64) Service Pack 1 (Build 2600)"},
        {Nt(6, 2, kWork, kArm64), "Windows 8 Professional  (Build 2600)"},
        {Nt(6, 3, kServer, kAmd64), "Windows Server 2012 R2, (x64)  (Build 2600)"},
        {Nt(6, 4, kWork, kAmd64), "Windows Professional (x64)  (Build 2600)"},
        {Nt(6, 4, kServer, kAmd64), "Windows Server, (x64)  (Build 2600)"},
        // Windows XP and 2003: no architecture piece below version 6.
        {Nt(5, 1, kWork, kIntel, "Service Pack 3", 0x200),
         "Microsoft Windows XP Home Edition Service Pack 3 (Build 2600)"},
        {Nt(5, 1, kWork, kAmd64, "Service Pack 3"),
         "Microsoft Windows XP Professional Service Pack 3 (Build 2600)"},
        {Nt(5, 2, kWork, kAmd64, "Service Pack 2"), "Windows XP Professional x64 Edition"},
        {Nt(5, 2, kWork, kIntel, "Service Pack 2"),
         "Microsoft Windows Server 2003, Professional Service Pack 2 (Build 2600)"},
        {Nt(5, 2, kServer, kIntel, "Service Pack 1", 0x80),
         "Microsoft Windows Server 2003, Datacenter Edition Service Pack 1 (Build 2600)"},
        {Nt(5, 2, kServer, kIntel, "", 0x2),
         "Microsoft Windows Server 2003, Enterprise Edition  (Build 2600)"},
        {Nt(5, 2, kServer, kIntel, "", 0x400),
         "Microsoft Windows Server 2003, Web Edition  (Build 2600)"},
        {Nt(5, 2, kServer, kIntel, "", 0x410),
         "Microsoft Windows Server 2003, Standard Edition  (Build 2600)"},
        {Nt(5, 2, kServer, kIntel, "", 0x8000),
         "Windows Home Server, Standard Edition  (Build 2600)"},
        {r2, "Windows Server 2003 R2, Standard Edition Service Pack 2 (Build 2600)"},
        {Nt(5, 0, kServer, kIntel, "Service Pack 4", 0x80),
         "Microsoft Windows 2000 Datacenter Server Service Pack 4 (Build 2600)"},
        {Nt(5, 0, kDomain, kIntel, "Service Pack 4", 0x2),
         "Microsoft Windows 2000 Advanced Server Service Pack 4 (Build 2600)"},
        {Nt(5, 0, kServer, kIntel, "Service Pack 4"),
         "Microsoft Windows 2000 Server Service Pack 4 (Build 2600)"},
        {Nt(5, 0, kWork, kIntel, "Service Pack 4"),
         "Microsoft Windows 2000 Professional Service Pack 4 (Build 2600)"},
        {Nt(4, 0, kWork, kIntel, "Service Pack 5"),
         "Microsoft Windows NT Workstation 4.0 Service Pack 5 (Build 2600)"},
        {Nt(4, 0, kServer, kIntel, "Service Pack 5", 0x2),
         "Microsoft Windows NT Server 4.0, Enterprise Edition Service Pack 5 (Build 2600)"},
        {Nt(4, 0, kServer, kIntel, "Service Pack 5"),
         "Microsoft Windows NT Server 4.0 Service Pack 5 (Build 2600)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeWindowsVersion(c.info), c.text)
            << c.info.major << "." << c.info.minor << " type " << int(c.info.productType);
}

TEST(SystemDescription, WindowsNt4ServicePack6aAndThePlainQuery) {
    WindowsVersionInfo sp6 = Nt(4, 0, 1, 0, "Service Pack 6");
    EXPECT_EQ(DescribeWindowsVersion(sp6),
              "Microsoft Windows NT Workstation 4.0 Service Pack 6 (Build 2600)");
    // The hotfix flag turns the same "Service Pack 6" into 6a and also adds a line end to the
    // text.
    sp6.hotfixQ246009 = true;
    EXPECT_EQ(DescribeWindowsVersion(sp6),
              "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 2600)\n");

    // Only the plain query answered: the edition comes from the registry's product type.
    WindowsVersionInfo plain = Nt(4, 0, 0, 0, "Service Pack 3");
    // In this mode the product type 0 is no help; until a registry type is set, the text stops
    // after "NT " and has neither version nor build.
    plain.query = Query::PlainOnly;
    EXPECT_EQ(DescribeWindowsVersion(plain), "Microsoft Windows NT ");
    // An unknown type such as "Other" loses only the edition word and keeps version, service pack
    // and build. The lower-case "servernt" is recognised too.
    const struct {
        const char* registryType;
        const char* text;
    } cases[] = {
        {"WinNT", "Microsoft Windows NT Workstation 4.0 Service Pack 3 (Build 2600)"},
        {"LANMANNT", "Microsoft Windows NT Server 4.0 Service Pack 3 (Build 2600)"},
        {"servernt", "Microsoft Windows NT Advanced Server 4.0 Service Pack 3 (Build 2600)"},
        {"Other", "Microsoft Windows NT 4.0 Service Pack 3 (Build 2600)"},
    };
    // One record serves all rows, since only the registry type differs between them.
    for (const auto& c : cases) {
        plain.registryProductType = c.registryType;
        EXPECT_EQ(DescribeWindowsVersion(plain), c.text) << c.registryType;
    }
}

// The service pack letter counts only together with the minor number: " A" means SE for minor 10
// but changes nothing for minor 0, where " B" and " C" give OSR2. An unlisted minor such as 20
// gives an empty text.
TEST(SystemDescription, Windows9xAndWin32s) {
    const struct {
        WindowsVersionInfo info;
        const char* text;
    } cases[] = {
        {Win9x(0, ""), "Microsoft Windows 95 "},
        {Win9x(0, " C"), "Microsoft Windows 95 OSR2 "},
        {Win9x(0, " B"), "Microsoft Windows 95 OSR2 "},
        {Win9x(0, " A"), "Microsoft Windows 95 "},
        {Win9x(10, ""), "Microsoft Windows 98 "},
        {Win9x(10, " A"), "Microsoft Windows 98 SE "},
        {Win9x(90, ""), "Microsoft Windows Millennium Edition\n"},
        {Win9x(20, ""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeWindowsVersion(c.info), c.text) << c.info.minor << c.info.servicePack;

    // Platform 0 is enough for this text; version 3.10 does not appear in it.
    WindowsVersionInfo win32s;
    win32s.platformId = 0;
    win32s.major = 3;
    win32s.minor = 10;
    EXPECT_EQ(DescribeWindowsVersion(win32s), "Microsoft Win32s\n");
}

#ifndef _WIN32
TEST(SystemDescription, OtherSystemsNameTheirKernelAndArchitecture) {
    utsname names = {};
    ASSERT_EQ(uname(&names), 0);
    const std::string text = DescribeRunningSystem();
    // The kernel name and release may stand anywhere in the text, but the machine name has to
    // close it after a comma.
    EXPECT_NE(text.find(std::string(names.sysname) + " " + names.release), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with(std::string(", ") + names.machine)) << text;
}
#endif
