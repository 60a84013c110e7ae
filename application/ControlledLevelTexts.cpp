#include "application/ControlledLevelTexts.h"

#include "core/NumberText.h"

namespace {

Result<double> NumberOf(const std::string& text, char separator) {
    const auto value = numtext::ParseFloat(text, separator);
    if (!value)
        return Refuse(rs::Id::NotANumber, {text});
    return static_cast<double>(*value);
}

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

std::string DefaultFlangeText(const CalibrationTable& table, char decimalSeparator) {
    return numtext::FormatFixed(table.Header().maxLevel, 0, decimalSeparator);
}

Result<ControlledLevelTexts> ConvertControlledLevel(const CalibrationTable& table,
                                                    std::optional<ControlledInput> entered,
                                                    ControlledLevelTexts fields,
                                                    char decimalSeparator) {
    if (fields.percentage.empty() && fields.volume.empty() && fields.level.empty())
        return fields;
    // Both numbers are read before any field changes, so a refusal leaves the panel as it was.
    std::optional<double> flange;
    if (!fields.flange.empty()) {
        const auto typed = NumberOf(fields.flange, decimalSeparator);
        if (!typed)
            return std::unexpected(typed.error());
        flange = *typed;
    }
    std::optional<double> value;
    if (entered && !FieldOf(fields, *entered).empty()) {
        const auto typed = NumberOf(FieldOf(fields, *entered), decimalSeparator);
        if (!typed)
            return std::unexpected(typed.error());
        value = *typed;
    }
    if (flange && FlangeHeight(table, *flange) > *flange) {
        // Raised to the top as the field shows it, in whole millimetres.
        fields.flange = DefaultFlangeText(table, decimalSeparator);
        flange = NumberOf(fields.flange, decimalSeparator).value_or(*flange);
    }
    if (!value)
        return fields;

    const ControlledLevel result = ComputeControlledLevel(table, *entered, *value);
    const std::string missing =
        rs::Text(result.status == ControlledStatus::AboveLastPoint ? rs::Id::AboveTable
                                                                   : rs::Id::BelowTable);
    const auto text = [&](const std::optional<float>& number, int decimals) {
        return number ? numtext::FormatFixed(*number, decimals, decimalSeparator) : missing;
    };
    fields.percentage = text(result.percentage, 1);
    fields.volume = text(result.volume, 3);
    fields.level = text(result.level, 0);
    if (!result.level) {
        fields.flangeToLevel = missing;
        return fields;
    }
    if (!flange)
        return Refuse(rs::Id::NotANumber, {fields.flange});
    fields.flangeToLevel =
        numtext::FormatFixed(*flange - static_cast<double>(*result.level), 0, decimalSeparator);
    return fields;
}
