#include "cli/Generation.h"

#include "calc/TableGeneration.h"
#include "calc/TankKind.h"
#include "cli/ProgramFiles.h"
#include "cli/Workbooks.h"
#include "core/NumberText.h"
#include "core/Rs.h"
#include "files/TextTableWriter.h"
#include "fit/TableUncertainty.h"
#include "platform/Settings.h"

#include <cmath>

std::vector<CommandOption> GenerateOptionNames(std::vector<CommandOption> others) {
    others.insert(others.end(),
                  {"--type", "--height", "--length", "--end", "--volume", "--tilt", "--vessels",
                   "--step", "--precision", "--method", "--tolerance-mm", "--tolerance-deg"});
    return others;
}

std::expected<GeneratedTable, int>
GenerateFromOptions(const std::string& command, const Options& options, const CliContext& context,
                    std::function<double(double)> volumeCorrection) {
    const char sep = context.decimalSeparator;
    if (!options.Has("--type"))
        return std::unexpected(ExitRefused(rs::Text(rs::Id::NoTankType)));
    const auto code = numtext::ParseInt(options.Get("--type"));
    if (!code)
        return std::unexpected(
            ExitRefused(rs::Format(rs::Id::NotANumber, {options.Get("--type")})));
    GenerationOptions generation;
    generation.style.decimalSeparator = sep;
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
    for (const auto& [name, value] :
         {std::pair{"--height", &inputs.height}, std::pair{"--length", &inputs.shellLength},
          std::pair{"--end", &inputs.headLength}, std::pair{"--volume", &inputs.fullVolume},
          std::pair{"--tilt", &inputs.tiltDeg}}) {
        if (!options.Has(name) || options.Get(name).empty())
            continue;
        const auto number = numtext::ParseAnySeparator(options.Get(name));
        if (!number)
            return std::unexpected(
                ExitRefused(rs::Format(rs::Id::NotANumber, {options.Get(name)})));
        *value = double(*number);
    }
    for (const auto& [name, value] :
         {std::pair{"--step", &inputs.step}, std::pair{"--vessels", &inputs.vesselCount}}) {
        if (!options.Has(name) || options.Get(name).empty())
            continue;
        const auto number = numtext::ParseInt(options.Get(name));
        if (!number)
            return std::unexpected(
                ExitRefused(rs::Format(rs::Id::NotANumber, {options.Get(name)})));
        *value = *number;
    }
    generation.volumeCorrection = std::move(volumeCorrection);
    return GenerateFromInputs(*code, inputs, generation);
}

std::expected<GeneratedTable, int> GenerateFromInputs(int code, const TankInputs& inputs,
                                                      const GenerationOptions& generation) {
    const PreparedTankFields prepared =
        PrepareTankFields(code, inputs, generation.style.decimalSeparator);
    if (!prepared.tank)
        return std::unexpected(ExitRefused(prepared.tank.error().message));
    GeneratedTable generated;
    generated.typeCode = code;
    generated.texts = prepared.texts;
    GenerationOptions options = generation;
    if (!options.volumeUncertainty && options.tolerances.Any())
        options.volumeUncertainty = ToleranceTableUncertainty(
            ExactShapeOf(*prepared.tank), prepared.tank->vesselCount, options.tolerances);
    // Nothing cancels a generation here.
    generated.table = *GenerateTable(*prepared.tank, options);
    return generated;
}

int WriteGeneratedTable(const std::string& file, const GeneratedTable& generated,
                        const CliContext& context) {
    const char sep = context.decimalSeparator;
    if (const auto format = office::SpreadsheetFormatOfName(file)) {
        WorkbookTitle title;
        title.height = generated.texts.height;
        title.shellLength = generated.texts.shellLength;
        title.endLength = generated.texts.headLength;
        title.endIsWidth = tankkind::ThirdIsWidth(generated.typeCode);
        title.fullVolume = generated.texts.fullVolume;
        title.date = TodayText();
        if (const auto type = CatalogueTypeOfCode(generated.typeCode))
            title.typeName = type->name;
        const auto saved = SaveWorkbookFile(file, *format, generated.table, title);
        return saved ? kExitOk : ExitOfficeRefused(saved.error());
    }
    FileProgress quiet;
    const auto written = WriteTextTable(file, generated.texts.height, generated.texts.fullVolume,
                                        generated.table, sep, quiet);
    return written ? kExitOk : ExitRefused(written.error().message);
}
