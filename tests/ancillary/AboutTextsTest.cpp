#include "ancillary/AboutTexts.h"

#include "ancillary/HelpLinks.h"

#include <gtest/gtest.h>

TEST(AboutTexts, VersionLineCarriesVersionBuildDateAndTime) {
    EXPECT_EQ(VersionLine("1.3.2", {"Nov  5 2021", "09:07:15"}),
              "версия 1.3.2 от 05.11.2021 09:07:15");
    // Without a version the other pieces keep their spaces.
    EXPECT_EQ(VersionLine("", {"Oct 21 2021", "23:59:59"}), "версия  от 21.10.2021 23:59:59");
}

TEST(AboutTexts, FreeMemoryInKilobytesGroupedByThousands) {
    const struct {
        std::uint64_t bytes;
        const char* separator;
        const char* line;
    } cases[] = {
        {8'318'418'944ull, "\u00a0", "Доступно памяти: 8\u00a0123\u00a0456 Кбайт"},
        {8'318'418'944ull, ",", "Доступно памяти: 8,123,456 Кбайт"},
        {1'048'575, " ", "Доступно памяти: 1 023 Кбайт"},
        {1'024'000, " ", "Доступно памяти: 1 000 Кбайт"},
        {999 * 1024 + 1023, " ", "Доступно памяти: 999 Кбайт"},
        {1023, " ", "Доступно памяти: 0 Кбайт"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreeMemoryLine(c.bytes, c.separator), c.line) << c.bytes;
}

TEST(HelpLinks, ManualOfTheLanguageWithoutFallback) {
    EXPECT_EQ(ManualFile("/opt/livex", "EN"),
              std::filesystem::path("/opt/livex/doc/EN_manual.pdf"));
    EXPECT_EQ(ManualFile("/opt/livex", "ru"),
              std::filesystem::path("/opt/livex/doc/RU_manual.pdf"));
}

TEST(HelpLinks, SupportMessageSubjectIsNotEncoded) {
    EXPECT_EQ(SupportMessageAddress("support@livex.example"),
              "mailto:support@livex.example?subject=Программа Ливекс... (обращение)");
}
