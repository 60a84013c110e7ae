/*
 * Rewrites number text in one pass: with ',' as the separator, "1.5;" becomes "1,5".
 */
#include "files/NormalizeNumberText.h"

std::string NormalizeNumberText(std::string_view text, char decimalSeparator) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ';')
            continue;
        out += (c == '.' || c == ',') ? decimalSeparator : c;
    }
    return out;
}
