// The file names of a site's export: whatever a tank is called, what they take from its name
// holds only letters, digits, '-' and '_', so that it names a file inside the export folder on
// every system.

#include "application/SiteExchange.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(SiteExchange, ATankNameBecomesASafeFileStem) {
    const struct {
        const char* name;
        const char* stem;
    } cases[] = {
        {"Р-1", "Р-1"},
        {"../../Р/2", "Р_2"},
        {"..", "tank"},
        {"", "tank"},
        {"C:\\tanks\\7", "C_tanks_7"},
        {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
        {" Резервуар  №5. ", "Резервуар_5"},
        {"бак\t\n1", "бак_1"},
        {"🛢️ 12", "12"},
        {"𝔸-𝔸", "-"}, // letters outside the basic plane are not kept
        {"РВС-5000 (левый)", "РВС-5000_левый"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafeFileStem(c.name), c.stem);
    }
}

TEST(SiteExchange, ALongNameIsCutToFortyCharacters) {
    std::string name(30, 'x');
    name.append(" ").append(60, 'y');
    std::string expected(30, 'x');
    expected.append("_").append(9, 'y');
    EXPECT_EQ(SafeFileStem(name), expected);
    name.assign(50, 'a');
    name.append("Ж");
    EXPECT_EQ(QString::fromStdString(SafeFileStem(name)).size(), 40);
}

} // namespace
