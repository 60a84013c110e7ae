#pragma once
// The key filter of the access-code fields (the code prompt and the write dialog's code
// field): digits and Backspace pass, a comma or point is entered as a point when the text
// holds none outside the selection being replaced, a minus only at the start of a text that
// has none (or in place of a selection that holds it), Esc cancels the dialog.

#include <string_view>

namespace gauge {

struct AccessCodeKey {
    enum class Verdict { Enter, Refuse, Cancel };
    Verdict verdict;
    char16_t character; // what is entered, for Enter
};

inline constexpr char16_t kBackspace = u'\b';
inline constexpr char16_t kEscape = u'\x1B';

// `selectionStart` is the caret when nothing is selected.
AccessCodeKey FilterAccessCodeKey(char16_t typed, std::u16string_view text, int selectionStart,
                                  int selectionLength);

} // namespace gauge
