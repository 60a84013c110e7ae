/*
 * Decides for each typed character whether an access-code field enters it, refuses it or cancels
 * the dialog. It keeps no state: the verdict follows from the character, the current text and the
 * selection about to be replaced.
 */
#include "gauge/AccessCodeKeys.h"

namespace gauge {
namespace {

// Whether `text` holds `c` outside the selection that the typed character replaces.
bool HoldsOutsideSelection(std::u16string_view text, char16_t c, int start, int length) {
    // The selection is the half-open range from start to start + length; with length 0 nothing is
    // left out.
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == c && (i < start || i >= start + length)) {
            return true;
        }
    }
    return false;
}

} // namespace

AccessCodeKey FilterAccessCodeKey(char16_t typed, std::u16string_view text, int selectionStart,
                                  int selectionLength) {
    using Verdict = AccessCodeKey::Verdict;
    if (typed == kEscape) {
        return {Verdict::Cancel, typed};
    }
    if (typed == kBackspace || (typed >= u'0' && typed <= u'9')) {
        return {Verdict::Enter, typed};
    }
    // Looking for a point is enough, as a comma is entered as one. In "12.5" with ".5" selected, a
    // comma passes and becomes the new point.
    if (typed == u',' || typed == u'.') {
        return HoldsOutsideSelection(text, u'.', selectionStart, selectionLength)
                   ? AccessCodeKey{Verdict::Refuse, typed}
                   : AccessCodeKey{Verdict::Enter, u'.'};
    }
    if (typed == u'-') {
        const bool atStartOfTextWithout =
            selectionStart == 0 && text.find(u'-') == std::u16string_view::npos;
        // The length test comes first, so substr is not reached for a bare caret.
        const bool replacesMinus =
            selectionLength > 0 && text.substr(static_cast<std::size_t>(selectionStart),
                                               static_cast<std::size_t>(selectionLength))
                                           .find(u'-') != std::u16string_view::npos;
        if (atStartOfTextWithout || replacesMinus) {
            return {Verdict::Enter, typed};
        }
    }
    return {Verdict::Refuse, typed};
}

} // namespace gauge
