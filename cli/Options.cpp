#include "cli/Options.h"

#include "core/NumberText.h"

#include <algorithm>

namespace {

bool IsOptionName(const std::string& arg, const std::set<std::string>& known) {
    return known.count(arg) != 0 || arg.rfind("--", 0) == 0;
}

} // namespace

std::optional<Options> Options::Parse(const std::vector<std::string>& args,
                                      const std::set<std::string>& known, std::string& error,
                                      const std::vector<std::string>& required) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (known.count(name) == 0) {
            error = "unknown option: " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size() || IsOptionName(args[i + 1], known)) {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
        if (!options.values_.emplace(name, args[++i]).second) {
            error = "option " + name + " given twice";
            return std::nullopt;
        }
    }
    for (const std::string& name : required) {
        if (!options.Has(name)) {
            error = name + " is required";
            return std::nullopt;
        }
    }
    return options;
}

std::string Options::Get(const std::string& name, const std::string& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

std::string OptionNumberText(std::string value, char decimalSeparator) {
    if (!numtext::ParseAnySeparator(value))
        return value;
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '.' || c == ','; }, decimalSeparator);
    return value;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    const auto found = std::find(args.begin(), args.end(), name);
    if (found == args.end())
        return false;
    args.erase(found);
    return true;
}
