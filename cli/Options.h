#pragma once
// Command-line options of the form "--name value" (or "-o value"), each at most once.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Options {
public:
    // Fails with a message when an argument is not a known option or lacks its value, or
    // when one of `required` is missing. A value is never an option name: an argument that
    // is a known option or starts with "--" after an option means that option has no value
    // ("--port --type 0" lacks the port); anything else is a value, "-5" included.
    static std::optional<Options> Parse(const std::vector<std::string>& args,
                                        const std::set<std::string>& known, std::string& error,
                                        const std::vector<std::string>& required = {});

    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::string Get(const std::string& name, const std::string& fallback = "") const;

private:
    std::map<std::string, std::string> values_;
};

// The text of a number option with `decimalSeparator` in place of the point or comma it was
// given with, for the readers that take one separator: an option takes either in every
// locale, numtext::ParseAnySeparator deciding what is a number. A text that is no number stays
// as given, so that the refusal quotes it.
std::string OptionNumberText(std::string value, char decimalSeparator);

// Takes a flag (an option without a value) out of the arguments; whether it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
