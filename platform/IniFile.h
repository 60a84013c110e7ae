#pragma once
// An ini file with the semantics of the Windows profile-string functions: section and key
// names match without regard to (ASCII) case, the first matching section and key win,
// values are trimmed and lose one pair of surrounding quotes, and a write changes only the
// line of its key (appending the key or the section when missing) and keeps every other line.
//
// The file is read as UTF-8 when it is valid UTF-8, else as Windows-1251 (files made by the
// Windows program), and written back in the encoding and line ends it was read with; a new
// file is UTF-8 with CR LF. A write leaves every other line byte for byte as it was. A
// missing file reads as empty and is created on the first write.
//
// Reads come from the file as it was last loaded; a write loads the file as it is on disk
// at that moment, changes its key and writes it back, so changes made meanwhile by others
// stay. Writes go to a temporary file that replaces the old one only once it is complete.

#include "core/Refusal.h"
#include "core/TextEncoding.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The names of all sections, and the keys and values of one (its first occurrence), both
    // in file order.
    std::vector<std::string> SectionNames() const;
    std::vector<std::pair<std::string, std::string>> ReadSection(std::string_view section) const;
    // Every section with its keys and values, in file order, a repeated name as often as it
    // occurs: one pass over the file, where ReadSection of each name would scan it once per
    // section (a language file holds many).
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Section> Sections() const;
    // Decimal, or hexadecimal with "0x"/"$"; the default when missing or not an integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    // Writes through to the file as it is on disk now. On failure refuses with the system's
    // reason and leaves the file on disk as it was (the file's current contents and the new
    // value stay in memory).
    Result<> WriteString(std::string_view section, std::string_view key, std::string_view value);
    Result<> WriteInteger(std::string_view section, std::string_view key, std::int64_t value);

private:
    // A line as text, and as the bytes it had in the file (with its end) until it is changed.
    struct Line {
        std::string text;
        std::string bytes; // empty: a new or changed line, written in the file's encoding
    };

    void Load();
    void SplitLines(std::string_view text, bool keepBytes);
    // Index of the "[section]" line of the first matching section, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the key's line within the section starting at `sectionLine`, or npos.
    std::size_t FindKey(std::size_t sectionLine, std::string_view key) const;
    std::size_t SectionEnd(std::size_t sectionLine) const;
    Result<> Save() const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    textenc::Encoding encoding_ = textenc::Encoding::Utf8;
    std::string lineEnd_ = "\r\n";
};
