#pragma once
// The options of a livex-cli command, read with QCommandLineParser. Each command declares what
// it takes: options with a value ("--height 2000", "-o FILE"), switches ("--json") and options
// that may be given more than once ("--fix H=2000").

#include <map>
#include <optional>
#include <string>
#include <vector>

struct CommandOption {
    enum class Kind { Value, Switch, Repeated };

    CommandOption(const char* optionName, Kind optionKind = Kind::Value)
        : name(optionName), kind(optionKind) {}

    std::string name; // as it is written: "--height", "-o"
    Kind kind;
};

class Options {
public:
    // Fails with a message when an argument is not a known option or lacks its value, when an
    // option that is not repeated is given twice, or when one of `required` is missing. A
    // value is never an option name: an argument that is a known option or starts with "--"
    // after an option means that option has no value ("--port --type 0" lacks the port);
    // anything else is a value, "-5" included.
    static std::optional<Options> Parse(const std::vector<std::string>& args,
                                        const std::vector<CommandOption>& known, std::string& error,
                                        const std::vector<std::string>& required = {});

    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    // The value of an option (the last one of a repeated option), or `fallback`.
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    // Every value of a repeated option in the order given; none when it was not given.
    std::vector<std::string> All(const std::string& name) const;

private:
    std::map<std::string, std::vector<std::string>> values_; // a switch has no values
};
