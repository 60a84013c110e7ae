/*
 * Turns a command's arguments into a map from option name to the values given, or into one error
 * message. Parse declares the options to a QCommandLineParser, lets it split the arguments, then
 * adds its own checks for values that look like options, repeats, stray words and missing required
 * names. Has, Get and All read the finished map, whose keys keep their dashes as declared.
 */
#include "cli/Options.h"

#include "core/NumberText.h"

#include <QCommandLineParser>

namespace {

// The parser's name of an option: without its dashes.
QString ParserName(const std::string& written) {
    return QString::fromStdString(written).remove(0, written.starts_with("--") ? 2 : 1);
}

// How the user writes an option the parser names: "-o", "--height".
std::string Written(const QString& parserName) {
    return (parserName.size() == 1 ? "-" : "--") + parserName.toStdString();
}

bool IsKnown(const std::string& text, const std::vector<CommandOption>& known) {
    return std::ranges::any_of(known, [&](const CommandOption& o) { return o.name == text; });
}

bool LooksLikeOption(const std::string& text, const std::vector<CommandOption>& known) {
    return text.starts_with("--") || IsKnown(text, known);
}

} // namespace

std::optional<Options> Options::Parse(const std::vector<std::string>& args,
                                      const std::vector<CommandOption>& known, std::string& error,
                                      const std::vector<std::string>& required) {
    QCommandLineParser parser;
    for (const CommandOption& option : known) {
        const QString valueName =
            option.kind == CommandOption::Kind::Switch ? QString() : QStringLiteral("value");
        parser.addOption(QCommandLineOption(ParserName(option.name), {}, valueName));
    }
    // The parser takes the first element as the program's name and skips it; without this entry
    // the first real argument would be lost.
    QStringList arguments{QStringLiteral("livex-cli")};
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    // parse() hands a failure back to the caller, where process() would print it and end the
    // program.
    if (!parser.parse(arguments)) {
        // The parser stops at an unknown option or at an option that ends the line without
        // its value.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            error = "unknown option: " + Written(unknown.first());
        else if (!args.empty() && IsKnown(args.back(), known))
            error = "option " + args.back() + " needs a value";
        else
            error = parser.errorText().toStdString();
        return std::nullopt;
    }

    Options options;
    for (const CommandOption& option : known) {
        const QString name = ParserName(option.name);
        if (!parser.isSet(name))
            continue;
        // Indexing creates the entry even when no value follows, which is how a switch becomes
        // visible to Has.
        std::vector<std::string>& values = options.values_[option.name];
        for (const QString& value : parser.values(name)) {
            values.push_back(value.toStdString());
            if (LooksLikeOption(values.back(), known)) {
                error = "option " + option.name + " needs a value";
                return std::nullopt;
            }
        }
        // optionNames() lists a name once for each time it was given, so this catches a doubled
        // switch as well, which has no values to count.
        if (option.kind != CommandOption::Kind::Repeated && parser.optionNames().count(name) > 1) {
            error = "option " + option.name + " given twice";
            return std::nullopt;
        }
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        error = "unknown option: " + extra.first().toStdString();
        return std::nullopt;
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
    // A switch that was given has an entry with no values, so it yields the fallback too; back()
    // is reached only when a value exists.
    return it == values_.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> Options::All(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}
