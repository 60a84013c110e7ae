// livex-cli gauge access: the access level of an "ОРИН" gauge set as the main window's
// "Администратор" and "Пользователь" set it. The access code is a secret: it comes from
// --code, the environment or the settings, and is never printed.

#include "cli/Command.h"
#include "cli/GaugeSession.h"
#include "cli/ProgramFiles.h"
#include "gauge/AccessCode.h"
#include "gauge/AccessLevelExchange.h"
#include "gauge/link/PortChoices.h"
#include "platform/Settings.h"

#include <cstdlib>
#include <iostream>

namespace {

constexpr const char* kCodeVariable = "LIVEX_ACCESS_CODE";

// The gauge may ask for the code once during the exchange: it gets the code given; asked
// again, the command line has nothing more to offer and the step is cancelled.
class GivenCode final : public gauge::AccessCodePrompt {
public:
    explicit GivenCode(std::string text) : text_(std::move(text)) {}

    std::optional<std::string> AskAccessCode(const std::string&) override {
        if (asked_)
            return std::nullopt;
        asked_ = true;
        return text_;
    }
    void RejectAccessCode(const std::string&) override {}

private:
    std::string text_;
    bool asked_ = false;
};

// The default access code of the settings beside the program.
float SettingsDefaultCode() {
    const Settings settings = CliSettings();
    return gauge::DefaultAccessCode(settings.accessCodeText());
}

} // namespace

int GaugeAccess(const std::vector<std::string>& args, const CliContext&) {
    std::string error;
    const auto options = Options::Parse({args.begin() + 1, args.end()},
                                        {"--port", "--address", "--level", "--code", kPeriodOption},
                                        error, {"--port", "--address", "--level"});
    if (!options)
        return GaugeUsageError(error);
    const auto exchange = ReadOrinExchangeOptions(*options);
    if (!exchange)
        return GaugeUsageError(exchange.error().message);
    const std::string level = options->Get("--level");
    if (level != "admin" && level != "user")
        return GaugeUsageError("--level is admin or user");

    GaugeSession session(exchange->periodMs);
    const float defaultCode = SettingsDefaultCode();
    gauge::AccessMembers access;
    access.accessCode = defaultCode;
    (level == "admin" ? access.adminRequested : access.userRequested) = true;
    std::string code = gauge::FormatAccessCode(defaultCode, defaultCode);
    const char* fromEnvironment = std::getenv(kCodeVariable);
    if (options->Has("--code") || fromEnvironment) {
        const auto given = gauge::AccessCodeOfText(options->Has("--code") ? options->Get("--code")
                                                                          : fromEnvironment);
        // The text is a secret: the message names its source, never the text.
        if (!given)
            return GaugeUsageError(std::string(options->Has("--code") ? "--code" : kCodeVariable) +
                                   " is not a number");
        access.accessCode = *given;
        code = gauge::FormatAccessCode(*given, defaultCode);
    }
    GivenCode prompt(code);
    gauge::LinkState link;
    return PrintGaugeRun(
        session.Run(std::make_unique<gauge::AccessLevelExchange>(
                        access, defaultCode, exchange->address, link, prompt, session.Timings()),
                    OrinLine(options->Get("--port"), false)),
        std::cout);
}
