/*
 * Turns a tank's command line options into a calibration table and saves such a table. The texts
 * are parsed into tank inputs and generation options, the Application checks the tank, prepares
 * the generation and accepts the result, and the caller gets the table with its fields and inputs.
 * The Application's current table is shared state, so writing puts the given table back there
 * first. A failure is printed where it is found and travels up as an exit status alone.
 */
#include "cli/Generation.h"

#include "application/Application.h"
#include "calc/TableGeneration.h"
#include "calc/TankKind.h"
#include "cli/Workbooks.h"
#include "core/NumberText.h"
#include "core/Rs.h"
#include "platform/Settings.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <type_traits>

std::vector<CommandOption> GenerateOptionNames(std::vector<CommandOption> others) {
    others.insert(others.end(), {"--type", "--height", "--length", "--end", "--width", "--volume",
                                 "--tilt", "--vessels", "--step", "--precision", "--method",
                                 "--tolerance-mm", "--tolerance-deg"});
    // The head options are added last, so a command taking the generation options accepts those as
    // well.
    return HeadOptionNames(std::move(others));
}

std::vector<CommandOption> HeadOptionNames(std::vector<CommandOption> others) {
    others.insert(others.end(),
                  {"--crown", "--knuckle", "--bottom", "--top", "--bottom-height", "--top-height"});
    return others;
}

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be private to its source file.
const char* const kHeadOptionsHelp =
    "  --crown F          a custom torispherical head (codes 25, 26): the crown radius as a\n"
    "  --knuckle F        fraction of D (at least 0.5) and the knuckle radius (above 0, at\n"
    "                     most 0.5 and below the crown); the head's depth follows\n"
    "  --bottom HEAD      a vertical tank's bottom and top (code 29): flat (default), cone,\n"
    "  --top HEAD         sphere, ellipse, din28011, din28013 or asme-fd\n"
    "  --bottom-height X  the height of a cone, spherical cap or half-ellipsoid bottom or\n"
    "  --top-height X     top, mm (a cap at most D/2); the standard heads' follow from D\n";

// Options not given leave the defaults of ShapeDetails in place, and the first wrong one ends the
// reading. Numbers are read before the head words, so a bad --crown is reported ahead of a bad
// --bottom.
std::expected<ShapeDetails, int> HeadsFromOptions(const std::string& command,
                                                  const Options& options) {
    ShapeDetails heads;
    // Each name is paired with the address of its field, so one loop body parses and stores all
    // four.
    for (const auto& [name, value] : {std::pair{"--crown", &heads.crownFraction},
                                      std::pair{"--knuckle", &heads.knuckleFraction},
                                      std::pair{"--bottom-height", &heads.bottomHeight},
                                      std::pair{"--top-height", &heads.topHeight}}) {
        if (!options.Has(name))
            continue;
        const auto number = numtext::ParseAnySeparator(options.Get(name));
        // Only a finite number is asked for here; the limits of a fraction or a height are not
        // tested in this loop. "0,9" and "0.9" both give 0.9.
        if (!number || !std::isfinite(*number))
            return std::unexpected(
                ExitRefused(rs::Format(rs::Id::NotANumber, {options.Get(name)})));
        *value = double(*number);
    }
    for (const auto& [name, choice] :
         {std::pair{"--bottom", &heads.bottom}, std::pair{"--top", &heads.top}}) {
        if (!options.Has(name))
            continue;
        const auto chosen = headchoice::FromWord(options.Get(name));
        // An unknown word is a usage error naming the choices, while a bad number above is a
        // refusal quoting its text.
        if (!chosen)
            return std::unexpected(UsageError(
                command, std::string(name) +
                             " is flat, cone, sphere, ellipse, din28011, din28013 or asme-fd"));
        *choice = *chosen;
    }
    return heads;
}

std::expected<GeneratedTable, int>
GenerateFromOptions(const std::string& command, const Options& options, const CliContext& context,
                    std::function<double(double)> volumeCorrection) {
    const char sep = context.decimalSeparator;
    if (!options.Has("--type"))
        return std::unexpected(ExitRefused(rs::Text(rs::Id::NoTankType)));
    // Only the form is tested here: a code that is a number but names no tank type goes on to
    // GenerateFromInputs.
    const auto code = numtext::ParseInt(options.Get("--type"));
    if (!code)
        return std::unexpected(
            ExitRefused(rs::Format(rs::Id::NotANumber, {options.Get("--type")})));
    GenerationOptions generation;
    generation.style.decimalSeparator = sep;
    // The default goes through the same parsing and range test as a given value. The message below
    // spells out the limits, so it must follow kMaxKPrecision.
    const auto precision =
        numtext::ParseInt(options.Get("--precision", std::to_string(Settings::kDefaultKPrecision)));
    if (!precision || *precision < 0 || *precision > Settings::kMaxKPrecision)
        return std::unexpected(
            UsageError(command, "--precision takes a whole number from 0 to 15"));
    generation.style.kPrecision = *precision;
    const std::string method = options.Get("--method", "specified");
    if (method != "specified" && method != "exact")
        return std::unexpected(UsageError(command, "--method is specified or exact"));
    generation.method = method == "exact" ? VolumeMethod::Exact : VolumeMethod::Specified;
    // A tolerance left out is read as "0". A negative, infinite or unparsable one is refused.
    for (const auto& [name, tolerance] :
         {std::pair{"--tolerance-mm", &generation.tolerances.lengthMm},
          std::pair{"--tolerance-deg", &generation.tolerances.tiltDeg}}) {
        const auto value = numtext::ParseAnySeparator(options.Get(name, "0"));
        if (!value || !std::isfinite(*value) || *value < 0)
            return std::unexpected(
                UsageError(command, std::string(name) + " takes a number of at least 0"));
        *tolerance = double(*value);
    }

    // Either decimal separator; an option left out is an unknown.
    TankInputs inputs;
    // Set by `read` exactly when it returns false, so it can be dereferenced in the refusal below.
    std::optional<std::string> notANumber;
    // Reads one option into its field. An empty text counts as success and leaves the field
    // untouched, which keeps it an unknown; the cast lets the same code fill fields of different
    // number types.
    const auto read = [&](const char* name, auto& value, auto parse) {
        const std::string text = options.Get(name);
        if (text.empty())
            return true;
        const auto number = parse(text);
        if (!number)
            notANumber = text;
        else
            value = static_cast<std::remove_reference_t<decltype(value)>>(*number);
        return bool(number);
    };
    const auto decimal = [](const std::string& text) {
        return numtext::ParseAnySeparator(text);
    };
    const auto whole = [](const std::string& text) {
        return numtext::ParseInt(text);
    };
    // Both options are stored in headLength, so without this test the width would silently replace
    // the end length.
    if (options.Has("--end") && options.Has("--width"))
        return std::unexpected(UsageError(command, "--end and --width name the same dimension"));
    // The chain stops at the first failure: with "--height x --length y" the message quotes x.
    if (!read("--height", inputs.height, decimal) ||
        !read("--length", inputs.shellLength, decimal) ||
        !read("--end", inputs.headLength, decimal) ||
        !read("--width", inputs.headLength, decimal) ||
        !read("--volume", inputs.fullVolume, decimal) || !read("--tilt", inputs.tiltDeg, decimal) ||
        !read("--step", inputs.step, whole) || !read("--vessels", inputs.vesselCount, whole))
        return std::unexpected(ExitRefused(rs::Format(rs::Id::NotANumber, {*notANumber})));
    const auto heads = HeadsFromOptions(command, options);
    if (!heads)
        return std::unexpected(heads.error());
    inputs.details = *heads;
    // An empty function stands for no correction; GenerateFromInputs tests for that.
    generation.volumeCorrection = std::move(volumeCorrection);
    auto generated = GenerateFromInputs(*code, inputs, generation, context);
    // Said once the program speaks the user's language.
    const TankKind* kind = tankkind::Find(*code);
    // A remark, not a failure: the table is returned all the same. It goes to standard error to
    // keep the rows on standard output free of it.
    if (generated && options.Has("--method") && kind && !kind->TakesMethod())
        std::cerr << rs::Format(rs::Id::MethodNotForType, {std::int64_t{*code}}) << "\n";
    return generated;
}

std::expected<GeneratedTable, int> GenerateFromInputs(int code, const TankInputs& inputs,
                                                      const GenerationOptions& generation,
                                                      const CliContext& context) {
    // "Рассчитать" as the window runs it: the tank checked, the generation begun (the
    // tolerances' or a fit's uncertainty, a fit's correction), the table accepted.
    Application& app = *context.app;
    const Application::TankCheck check = app.CheckTank(code, inputs);
    if (!check.tank)
        return std::unexpected(ExitRefused(check.tank.error().message));
    TankFields fields;
    fields.typeIndex = app.TypeIndexOfCode(code);
    // A negative index means the type has no entry in the list; the name then stays empty and the
    // list is not indexed.
    if (fields.typeIndex >= 0)
        fields.typeName = app.tankTypes()[std::size_t(fields.typeIndex)].name;
    fields.texts = check.shown;
    // Set on every call, zeros included, so the tolerances of an earlier generation do not carry
    // over. This and the fit must precede BeginGeneration, which prepares the options from the
    // Application.
    app.SetDimensionTolerances(generation.tolerances);
    if (generation.volumeCorrection || generation.volumeUncertainty)
        app.OfferFittedTable(fields,
                             {generation.volumeCorrection, generation.volumeUncertainty, {}});
    GenerationOptions options = app.BeginGeneration(fields, &*check.tank).options;
    // Style and method replace those the Application returned; its other options stay as prepared.
    options.style = generation.style;
    options.method = generation.method;
    // Nothing cancels a generation here.
    app.AcceptGeneratedTable(*GenerateTable(*check.tank, options));
    // The table is taken from the Application after acceptance, not straight from GenerateTable.
    // The inputs are kept as given, not as completed by the check.
    return GeneratedTable{code, std::move(fields), app.table(), inputs};
}

int WriteGeneratedTable(const std::string& file, const GeneratedTable& generated,
                        const CliContext& context) {
    // Saved as the window saves it: the table on show, with the fields and the type's entry.
    Application& app = *context.app;
    // The save calls below take no table: they write the one the Application holds, which may have
    // changed since this one was generated.
    app.AcceptGeneratedTable(CalibrationTable(generated.table));
    FileProgress quiet;
    // The name alone decides: "tank.xlsx" becomes a workbook, and a name without a spreadsheet
    // ending becomes a text table file. The two kinds of failure are reported by different
    // functions.
    if (const auto format = office::SpreadsheetFormatOfName(file)) {
        const auto saved = app.SaveWorkbook(file, *format, generated.fields, quiet);
        return saved ? kExitOk : ExitOfficeRefused(saved.error());
    }
    const auto written = app.SaveTextTable(file, generated.fields, quiet);
    return written ? kExitOk : ExitRefused(written.error().message);
}
