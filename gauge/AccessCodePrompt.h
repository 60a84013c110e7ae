#pragma once
// The access-code prompt as the access-level exchange sees it. The gauge may ask for the
// code in the middle of the exchange; the prompt is then shown modally from inside the
// byte-arrival event, with no resend while the user types.

#include <optional>
#include <string>

namespace gauge {

class AccessCodePrompt {
public:
    virtual ~AccessCodePrompt() = default;

    // Shows the prompt (caption _STR_079) with `shownText` in its masked field: the text
    // entered on "ОК", nothing when cancelled.
    virtual std::optional<std::string> AskAccessCode(const std::string& shownText) = 0;
    // The text entered is not a number: the progress window is hidden and `warning` shown
    // (caption _MSG_WARNING, owned by the write dialog) before the prompt comes again.
    virtual void RejectAccessCode(const std::string& warning) = 0;
};

} // namespace gauge
