#pragma once
// Resource strings: every message, caption and report line the program produces.
// Each has a key ("_STR_004") under which a language file can translate it; the default
// texts are Russian. Texts with placeholders take %s and %d in order (see Format).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rs {

enum class Id {
    STR_000,
    STR_001,
    STR_002,
    STR_003,
    STR_004,
    STR_005,
    STR_006,
    STR_007,
    STR_008,
    STR_009,
    STR_010,
    STR_011,
    STR_012,
    STR_013,
    STR_014,
    STR_015,
    STR_016,
    STR_017,
    STR_018,
    STR_019,
    STR_020,
    STR_021,
    STR_022,
    STR_023,
    STR_024,
    STR_025,
    STR_026,
    STR_027,
    STR_028,
    STR_029,
    STR_030,
    STR_031,
    STR_032,
    STR_033,
    STR_034,
    STR_035,
    STR_036,
    STR_037,
    STR_038,
    STR_039,
    STR_040,
    STR_041,
    STR_042,
    STR_043,
    STR_044,
    STR_045,
    STR_046,
    STR_047,
    STR_048,
    STR_049,
    STR_050,
    STR_051,
    STR_052,
    STR_053,
    STR_054,
    STR_055,
    STR_058,
    STR_059,
    STR_060,
    STR_061,
    STR_062,
    STR_063,
    STR_065,
    STR_066,
    STR_067,
    STR_068,
    STR_069,
    STR_070,
    STR_071,
    STR_072,
    STR_073,
    STR_074,
    STR_075,
    STR_076,
    STR_077,
    STR_078,
    STR_079,
    STR_080,
    STR_081,
    STR_082,
    STR_083,
    STR_084,
    STR_085,
    STR_086,
    STR_087,
    STR_088,
    STR_089,
    STR_090,
    STR_091,
    STR_092,
    STR_093,
    STR_094,
    MSG_000,
    MSG_ATTENTION,
    MSG_WARNING,
    MSG_MESSAGE,
    STR_ERR,
    STR_Info,
    // Texts of this program beyond the classic set.
    EXT_NOT_YET_AVAILABLE,
    EXT_TOO_MANY_POINTS,
    EXT_NO_TANK_TYPE,
    EXT_PICTURE_NOT_LOADED,
    EXT_NOT_A_NUMBER,
    EXT_BELOW_FIRST_POINT,
    EXT_ABOVE_LAST_POINT,
    EXT_GAUGE_TOO_MANY_POINTS,
    EXT_GAUGE_LEVEL_TOO_HIGH,
    EXT_GAUGE_VOLUME_TOO_LARGE,
    EXT_PRINT_FAILED,
    EXT_READ_BAD_POINT_COUNT,
    EXT_READ_BAD_STEP,
    EXT_VERIFY_SAME,
    EXT_VERIFY_DIFFERENT,
    EXT_SETTING_NOT_SAVED,
    EXT_NEGATIVE_TILT,
    EXT_NOT_A_REGULAR_FILE,
    EXT_PRINT_FILE_FAILED,
    EXT_NOT_A_TABLE_FILE,
    EXT_STEP_TOO_LARGE,
    EXT_GAUGE_FIRST_LEVEL_OUT_OF_RANGE,
    EXT_GAUGE_HEIGHT_OUT_OF_RANGE,
    EXT_GAUGE_STEP_OUT_OF_RANGE,
    EXT_GAUGE_VOLUME_OUT_OF_RANGE,
    EXT_GAUGE_SCALED_VOLUME_OUT_OF_RANGE,
    EXT_GAUGE_FILE_STEP_TOO_LARGE,
    EXT_GAUGE_HOLDS_NO_TABLE,
    Count
};

// Current text of a string: the translation if one was set, else the default.
const std::string& Text(Id id);

// Key of a string in language files, e.g. "_STR_004".
std::string_view Key(Id id);

// Finds a string by its key; false when there is no such key.
bool FindByKey(std::string_view key, Id& id);

// Replaces the text of a string for the rest of the run (language files).
void SetText(Id id, std::string text);

// Restores every default text.
void ResetTexts();

using FormatArg = std::variant<std::string, std::int64_t>;

// Fills %s and %d in order with the arguments ("%%" is a literal percent sign).
// A placeholder without an argument is left out.
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args);

inline std::string Format(Id id, const std::vector<FormatArg>& args) {
    return Format(Text(id), args);
}

} // namespace rs
