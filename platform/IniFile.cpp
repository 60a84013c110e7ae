/*
 * Holds an ini file as a list of lines and answers each question by scanning that list, parsing
 * headers and keys anew, with no index to keep in step. Loading picks the encoding and splits the
 * text; every line then has UTF-8 text for matching and, except in UTF-16 files, its original
 * bytes for saving. Reads use the lines in memory. A write reloads the file, replaces or inserts a
 * line that has no bytes, and rebuilds the whole content, where missing bytes mean that the line
 * must be encoded from its text.
 */
#include "platform/IniFile.h"

#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr std::size_t npos = std::string::npos;

// Returns a view into the argument, so the string behind it must outlive the result.
std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds A to Z byte by byte, so non-ASCII letters must match exactly: "KEY" equals "key", but "Ж"
// differs from "ж".
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Name of a "[name]" line, or false when the line is not a section header.
bool SectionName(std::string_view line, std::string_view& name) {
    // Text after the first "]" is ignored, so "[ Main ] x" gives "Main", and "[]" is a header with
    // an empty name.
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    const auto close = line.find(']');
    if (close == npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

// Key and value of a "key=value" line, or false when the line holds no key.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". A line whose key
    // part starts with ";" is a comment and holds no key.
    const auto eq = line.find('=');
    if (eq == npos)
        return false;
    key = Trim(line.substr(0, eq));
    if (key.empty() || key.front() == ';')
        return false;
    value = Trim(line.substr(eq + 1));
    // Quotes go after trimming, so spaces inside them survive. The size check keeps a lone quote
    // character from being taken as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

void IniFile::Load() {
    lines_.clear();
    encoding_ = textenc::Encoding::Utf8;
    lineEnd_ = "\r\n";
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    encoding_ = textenc::Decode(bytes, true).encoding;
    if (encoding_ == textenc::Encoding::Utf16LE || encoding_ == textenc::Encoding::Utf16BE) {
        // Two bytes a character: the lines are kept as text and written back whole.
        SplitLines(textenc::Decode(bytes, true).utf8, false);
        return;
    }
    // One byte a line end: each line keeps its bytes, so a write changes no other line, not
    // even a byte the code page lacks or a lone CR.
    const std::size_t bom = encoding_ == textenc::Encoding::Utf8Bom ? 3 : 0;
    // The three mark bytes are cut off, or the first line would not begin with "[" and its header
    // would go unrecognised; Save puts them back.
    SplitLines(std::string_view(bytes).substr(bom), true);
}

void IniFile::SplitLines(std::string_view text, bool keepBytes) {
    // Room for every line at once, so that a large file (a language file of many sections)
    // is not copied again and again as its lines are added.
    lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // CR LF counts as one end, a lone CR or LF as one too. For "a\r\nb" the first pass has end 1
    // and next 3, the second takes "b" up to the end of the text. A final line end adds no empty
    // line after it.
    std::size_t start = 0;
    bool endSeen = false;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == npos)
            end = text.size();
        std::size_t next = end;
        if (next < text.size())
            next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        // The first line end found becomes the one for new lines; a text without any keeps the CR
        // LF set by Load.
        if (!endSeen && next > end) {
            lineEnd_ = std::string(text.substr(end, next - end));
            endSeen = true;
        }
        Line line;
        line.text = std::string(text.substr(start, end - start));
        if (encoding_ == textenc::Encoding::Cp1251)
            line.text = textenc::Cp1251ToUtf8(line.text);
        // These bytes include the line end, so even a blank line has some. Save relies on this to
        // tell a kept line from a new one.
        if (keepBytes)
            line.bytes = std::string(text.substr(start, next - start));
        lines_.push_back(std::move(line));
        start = next;
    }
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (SectionName(lines_[i].text, name) && EqualNoCase(name, Trim(section)))
            return i;
    }
    return npos;
}

// Gives the index just past the section's last line: the next header, or the line count for the
// last section.
std::size_t IniFile::SectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    std::string_view name;
    while (i < lines_.size() && !SectionName(lines_[i].text, name))
        ++i;
    return i;
}

std::size_t IniFile::FindKey(std::size_t sectionLine, std::string_view key) const {
    // The section line must be a real index. With npos the addition would wrap to 0 and the search
    // would start at the top of the file, so callers test for npos first.
    const std::size_t end = SectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        std::string_view k;
        std::string_view v;
        if (KeyValue(lines_[i].text, k, v) && EqualNoCase(k, Trim(key)))
            return i;
    }
    return npos;
}

bool IniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != npos;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    const auto s = FindSection(section);
    return s != npos && FindKey(s, key) != npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const auto s = FindSection(section);
    const auto k = s == npos ? npos : FindKey(s, key);
    if (k == npos)
        return std::string(defaultValue);
    std::string_view name;
    std::string_view value;
    // Parses the line FindKey has already accepted, so this succeeds; the value is copied because
    // a later write reloads the lines.
    KeyValue(lines_[k].text, name, value);
    return std::string(value);
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        std::string_view name;
        if (SectionName(line.text, name))
            names.emplace_back(name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>>
IniFile::ReadSection(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    const auto s = FindSection(section);
    if (s == npos)
        return values;
    const std::size_t end = SectionEnd(s);
    for (std::size_t i = s + 1; i < end; ++i) {
        std::string_view key;
        std::string_view value;
        if (KeyValue(lines_[i].text, key, value))
            values.emplace_back(key, value);
    }
    return values;
}

std::vector<IniFile::Section> IniFile::Sections() const {
    std::vector<Section> sections;
    for (const Line& line : lines_) {
        std::string_view name;
        std::string_view key;
        std::string_view value;
        // The header test comes first, so "[a=b]" opens a section instead of giving a key. Keys
        // above the first header belong to no section and are skipped.
        if (SectionName(line.text, name))
            sections.push_back({std::string(name), {}});
        else if (!sections.empty() && KeyValue(line.text, key, value))
            sections.back().values.emplace_back(key, value);
    }
    return sections;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    // The empty default makes a missing key and an empty value end alike, in the caller's default.
    // The string needs a name here because the view below points into it.
    const std::string text = ReadString(section, key, "");
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" or "$" fails the length test, stays decimal and is then refused at its non-digit
    // character.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty())
        return defaultValue;
    std::int64_t value = 0;
    for (const char c : s) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return defaultValue;
        value = value * base + digit;
        // Checking after each digit keeps the value far below the 64-bit limit, however long the
        // text is.
        if (value > 0xFFFFFFFFLL)
            return defaultValue;
    }
    // Decimals must fit a signed 32-bit integer: "-2147483648" passes, "2147483648" gives the
    // default. Hexadecimal may fill all 32 bits, so "0xFFFFFFFF" comes out as -1 through the casts
    // below.
    if (base == 10 && value > (negative ? 2147483648LL : 2147483647LL))
        return defaultValue;
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

Result<> IniFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // The file as it is now: another program (or the user) may have changed it meanwhile,
    // and a write changes only its own key.
    Load();
    const std::string line = std::string(Trim(key)) + "=" + std::string(value);
    const auto s = FindSection(section);
    if (s == npos) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines_.empty() && !Trim(lines_.back().text).empty())
            lines_.emplace_back();
        lines_.push_back({"[" + std::string(Trim(section)) + "]", {}});
        lines_.push_back({line, {}});
    } else if (const auto k = FindKey(s, key); k != npos) {
        // The whole line is replaced, so the key takes the caller's spelling and old spacing or
        // quotes around the value go.
        lines_[k] = {line, {}};
    } else {
        // After the section's last non-empty line, so blank separators stay below it.
        std::size_t at = SectionEnd(s);
        // With the header at 4, a key at 5, blanks at 6 and 7 and the next header at 8, this moves
        // from 8 to 6. The lower bound keeps the new key below its own header.
        while (at > s + 1 && Trim(lines_[at - 1].text).empty())
            --at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), {line, {}});
    }
    return Save();
}

Result<> IniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
    return WriteString(section, key, std::to_string(value));
}

Result<> IniFile::Save() const {
    std::string bytes;
    if (encoding_ == textenc::Encoding::Utf16LE || encoding_ == textenc::Encoding::Utf16BE) {
        std::string text;
        // Lines of a UTF-16 file hold no bytes, so the text is joined in full, each line with the
        // common line end, and encoded in one go.
        for (const Line& line : lines_)
            text += line.text + lineEnd_;
        bytes = textenc::Encode(text, encoding_);
    } else {
        if (encoding_ == textenc::Encoding::Utf8Bom)
            bytes = "\xEF\xBB\xBF";
        const auto encoded = [&](const std::string& text) {
            return encoding_ == textenc::Encoding::Cp1251 ? textenc::Utf8ToCp1251(text) : text;
        };
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            if (line.bytes.empty()) {
                bytes += encoded(line.text) + lineEnd_;
                continue;
            }
            bytes += line.bytes;
            // The file's last line may have had no end; a line now follows it.
            const char last = line.bytes.back();
            // Adding "y=2" to "[a]\nx=1" first completes the old line, giving "[a]\nx=1\ny=2\n"
            // rather than "x=1y=2". A kept line that is still last stays without an end.
            if (last != '\n' && last != '\r' && i + 1 < lines_.size())
                bytes += lineEnd_;
        }
    }
    return ReplaceFileContents(path_, bytes);
}
