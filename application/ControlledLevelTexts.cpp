/*
 * Converts one typed quantity of the panel into the others by way of the calibration table. Texts
 * are parsed into numbers in the shown units, brought to millimetres and cubic metres, passed to
 * ComputeControlledLevel, then converted back and formatted. The flange is settled before the
 * computation, because the last field is the flange height minus the computed level. The fields
 * are a copy, so a refusal at any step leaves the caller's texts alone.
 */
#include "application/ControlledLevelTexts.h"

#include "core/NumberText.h"

namespace {

Result<double> NumberOf(const std::string& text, char separator) {
    const auto value = numtext::ParseFloat(text, separator);
    if (!value)
        return Refuse(rs::Id::NotANumber, {text});
    return static_cast<double>(*value);
}

// Returns a reference into the given fields, so it must not outlive them. Level leaves the switch
// and shares the final return.
std::string& FieldOf(ControlledLevelTexts& fields, ControlledInput input) {
    switch (input) {
    case ControlledInput::Percentage:
        return fields.percentage;
    case ControlledInput::Volume:
        return fields.volume;
    case ControlledInput::Level:
        break;
    }
    return fields.level;
}

} // namespace

std::string DefaultFlangeText(const CalibrationTable& table, char decimalSeparator,
                              const units::TableUnits& shown) {
    return numtext::FormatFixed(units::FromMillimetres(table.Header().maxLevel, shown.level),
                                units::Decimals(shown.level), decimalSeparator);
}

Result<ControlledLevelTexts> ConvertControlledLevel(const CalibrationTable& table,
                                                    std::optional<ControlledInput> entered,
                                                    ControlledLevelTexts fields,
                                                    char decimalSeparator,
                                                    const units::TableUnits& shown) {
    // With all three inputs blank the flange is not even parsed, so a bad flange text is not
    // refused here.
    if (fields.percentage.empty() && fields.volume.empty() && fields.level.empty())
        return fields;
    // Both numbers are read before any field changes, so a refusal leaves the panel as it was.
    std::optional<double> flange;
    if (!fields.flange.empty()) {
        const auto typed = NumberOf(fields.flange, decimalSeparator);
        if (!typed)
            return std::unexpected(typed.error());
        flange = units::ToMillimetres(*typed, shown.level);
    }
    std::optional<double> value;
    // A blank entered field counts as nothing entered: the flange is still checked, and the other
    // texts stay.
    if (entered && !FieldOf(fields, *entered).empty()) {
        const auto typed = NumberOf(FieldOf(fields, *entered), decimalSeparator);
        if (!typed)
            return std::unexpected(typed.error());
        value = *entered == ControlledInput::Volume  ? units::ToCubicMetres(*typed, shown.volume)
                : *entered == ControlledInput::Level ? units::ToMillimetres(*typed, shown.level)
                                                     : *typed;
    }
    // The raised flange is read back from its own text so that the distance agrees with what is
    // shown. A top of 2500.4 mm shows as 2500, and a level of 1200 then gives 1300, not 1300.4.
    if (flange && FlangeHeight(table, *flange) > *flange) {
        // Raised to the top as the field shows it, in whole millimetres.
        fields.flange = DefaultFlangeText(table, decimalSeparator, shown);
        if (const auto shownTop = NumberOf(fields.flange, decimalSeparator))
            flange = units::ToMillimetres(*shownTop, shown.level);
    }
    if (!value)
        return fields;

    const ControlledLevel result = ComputeControlledLevel(table, *entered, *value);
    // Any status other than AboveLastPoint selects the "below" wording; it is used just for
    // quantities without a number.
    const std::string missing =
        rs::Text(result.status == ControlledStatus::AboveLastPoint ? rs::Id::AboveTable
                                                                   : rs::Id::BelowTable);
    const auto text = [&](const std::optional<double>& number, int decimals) {
        return number ? numtext::FormatFixed(*number, decimals, decimalSeparator) : missing;
    };
    const int levelDecimals = units::Decimals(shown.level);
    fields.percentage = text(result.percentage, 1);
    fields.volume =
        text(result.volume ? std::optional(units::FromCubicMetres(*result.volume, shown.volume))
                           : std::nullopt,
             units::Decimals(shown.volume, kControlledCubicMetreDecimals));
    fields.level =
        text(result.level ? std::optional(units::FromMillimetres(*result.level, shown.level))
                          : std::nullopt,
             levelDecimals);
    if (!result.level) {
        fields.flangeToLevel = missing;
        return fields;
    }
    // Reached with a computed level but a blank flange: there is nothing to measure from, so the
    // conversion is refused.
    if (!flange)
        return Refuse(rs::Id::NotANumber, {fields.flange});
    fields.flangeToLevel = numtext::FormatFixed(
        units::FromMillimetres(*flange - static_cast<double>(*result.level), shown.level),
        levelDecimals, decimalSeparator);
    return fields;
}
