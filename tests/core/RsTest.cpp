/*
 * Checks lookup of message texts by id and by key, replacement of a text, and the filling of
 * placeholders. Replaced texts last beyond the call that sets them, so the tests go back to the
 * defaults with ResetTexts.
 */
#include "core/Rs.h"

#include <gtest/gtest.h>

TEST(Rs, DefaultTextsAndKeys) {
    rs::ResetTexts();
    EXPECT_EQ(rs::Text(rs::Id::CreateTableFirst), "Сформируйте таблицу.");
    EXPECT_EQ(rs::Key(rs::Id::CreateTableFirst), "_STR_004");
    EXPECT_EQ(rs::Text(rs::Id::WarningCaption), "Предупреждение");
    EXPECT_EQ(rs::Text(rs::Id::GraphReadout), "Уровень - %s мм  :  Объем - %s куб.м\";");
    EXPECT_EQ(rs::Text(rs::Id::ErrorCaption), "Ошибка");
    EXPECT_EQ(rs::Key(rs::Id::InformationCaption), "_STR_Info");
    rs::Id id{};
    ASSERT_TRUE(rs::FindByKey("_STR_062", id));
    EXPECT_EQ(rs::Text(id), "Датчик не отвечает.");
    EXPECT_FALSE(rs::FindByKey("_STR_999", id));
}

TEST(Rs, TranslationReplacesAndResetRestores) {
    rs::SetText(rs::Id::CreateTableFirst, "Make a table.");
    EXPECT_EQ(rs::Text(rs::Id::CreateTableFirst), "Make a table.");
    rs::ResetTexts();
    EXPECT_EQ(rs::Text(rs::Id::CreateTableFirst), "Сформируйте таблицу.");
}

TEST(Rs, FormatFillsPlaceholdersInOrder) {
    EXPECT_EQ(rs::Format(rs::Id::TextFileLineError, {std::int64_t{3}}),
              "Обнаружена ошибка при загрузке таблицы из текстового файла. Строка №3. "
              "Загрузка файла отменена.");
    EXPECT_EQ(rs::Format("0x%s %d байт", {std::string("0C"), std::int64_t{40}}), "0x0C 40 байт");
    // A doubled percent sign gives one, and a placeholder without an argument becomes empty text,
    // which leaves the space at the end.
    EXPECT_EQ(rs::Format("100%% %s", {}), "100% ");
    // An unknown letter and a percent sign at the end stay as written.
    EXPECT_EQ(rs::Format("%x%", {}), "%x%");
}
