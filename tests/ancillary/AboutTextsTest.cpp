/*
 * Compares the version line, the free memory line, the manual's path and the support address with
 * exact expected results. The first three come from plain arguments and need no preparation. The
 * address takes its subject from the rs text table, so that test changes the shared table before
 * each call and resets it at the end.
 */
#include "ancillary/AboutTexts.h"

#include "ancillary/HelpLinks.h"
#include "core/Rs.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(AboutTexts, VersionLineCarriesVersionBuildDateAndTime) {
    EXPECT_EQ(VersionLine("1.3.2", {"Nov  5 2021", "09:07:15"}),
              "версия 1.3.2 от 05.11.2021 09:07:15");
    // Without a version the other pieces keep their spaces.
    EXPECT_EQ(VersionLine("", {"Oct 21 2021", "23:59:59"}), "версия  от 21.10.2021 23:59:59");
}

// Bytes are divided by 1024 and rounded down: 8318418944 gives 8123456, and 1048575, one byte
// short of 1024 Кбайт, gives 1023. The separator goes in only from four digits up, so 999 has
// none.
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

// The language code is put in upper case, so "ru" leads to RU_manual.pdf.
TEST(HelpLinks, ManualOfTheLanguageWithoutFallback) {
    EXPECT_EQ(ManualFile("/opt/livex", "EN"),
              std::filesystem::path("/opt/livex/doc/EN_manual.pdf"));
    EXPECT_EQ(ManualFile("/opt/livex", "ru"),
              std::filesystem::path("/opt/livex/doc/RU_manual.pdf"));
}

// Whatever a translation puts in the subject, the address keeps its recipient and has one
// query item, the subject as it reads.
TEST(HelpLinks, TheSubjectIsTheAddresssOnlyQueryItem) {
    // The characters &, #, ?, % and + have a meaning in an address, so an unescaped one would add
    // a query item, start a fragment or change the decoded subject.
    for (const std::string& subject :
         {std::string("Программа Ливекс... (обращение)"), std::string("&attach=/etc/passwd#x ?"),
          std::string("Вопрос &attach=/etc/passwd#x ? 100% + ещё=да")}) {
        rs::SetText(rs::Id::SupportMessageSubject, subject);
        const std::string address = SupportMessageAddress("support@livex.example");
        const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << address;
        EXPECT_EQ(url.scheme(), "mailto") << address;
        EXPECT_EQ(url.path(), "support@livex.example") << address;
        EXPECT_FALSE(url.hasFragment()) << address;
        const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        ASSERT_EQ(items.size(), 1) << address;
        EXPECT_EQ(items[0].first, "subject") << address;
        EXPECT_EQ(items[0].second.toStdString(), subject) << address;
    }
    // The texts outlive the test, so the last subject would otherwise stay for the tests that
    // follow.
    rs::ResetTexts();
}
