/*
 * Turns the typed texts of a tank into numbers, hands them to PrepareTank and writes the outcome
 * back as the texts to show. Typed texts go through FieldReader, which yields either the inputs or
 * a refusal with the field at fault; inputs that are numbers already skip it. Both ways end in
 * Shown, which lays the derived values over the texts. Fields are passed as pointers to members of
 * TankInputTexts, so one routine can read and rewrite many of them.
 */
#include "application/TankFields.h"

#include "calc/TankKind.h"
#include "core/NumberText.h"

namespace {

// A value outside the list gives nullptr, which Shown also uses for no field at fault.
TankInputTextField TextFieldOf(TankInputField field) {
    switch (field) {
    case TankInputField::Height:
        return &TankInputTexts::height;
    case TankInputField::ShellLength:
        return &TankInputTexts::shellLength;
    case TankInputField::HeadLength:
        return &TankInputTexts::headLength;
    case TankInputField::Step:
        return &TankInputTexts::step;
    case TankInputField::FullVolume:
        return &TankInputTexts::fullVolume;
    case TankInputField::Tilt:
        return &TankInputTexts::tilt;
    case TankInputField::VesselCount:
        return &TankInputTexts::vesselCount;
    case TankInputField::Crown:
        return &TankInputTexts::crown;
    case TankInputField::Knuckle:
        return &TankInputTexts::knuckle;
    case TankInputField::BottomHeight:
        return &TankInputTexts::bottomHeight;
    case TankInputField::TopHeight:
        return &TankInputTexts::topHeight;
    }
    return nullptr;
}

// Reads the fields in the order the window checks them, stopping at the first that is no
// number; the fields read so far show as they are taken (an unknown as "0").
class FieldReader {
public:
    // The code must be known: Read and Details follow kind_ without a null check, so
    // PrepareTankFields tests IsKnown before building a reader.
    FieldReader(int code, const TankInputTexts& texts, char separator)
        : kind_(tankkind::Find(code)), separator_(separator) {
        out_.texts = texts;
    }

    // The inputs, or nothing with `out_` holding the refusal.
    std::optional<TankInputs> Read() {
        TankInputs in;
        double step = 0;
        // Evaluation stops at the first failure, so the order of the calls decides which of
        // several bad fields is reported. The step is read here only to check it and to turn an
        // empty text into "0"; the value kept comes from ParseInt below.
        if (!Dimension(&TankInputTexts::height, in.height) ||
            !Dimension(&TankInputTexts::shellLength, in.shellLength) ||
            !Dimension(&TankInputTexts::headLength, in.headLength) ||
            !Dimension(&TankInputTexts::step, step) ||
            !Dimension(&TankInputTexts::fullVolume, in.fullVolume))
            return std::nullopt;
        TankInputTexts& t = out_.texts;
        // An empty tilt shows "0" for every kind, but the text is parsed only where the kind takes
        // a tilt; elsewhere in.tiltDeg keeps its default.
        if (t.tilt.empty())
            t.tilt = "0";
        if (kind_->takesTilt && !Number(&TankInputTexts::tilt, in.tiltDeg))
            return std::nullopt;
        const auto whole = [&](TankInputTextField field) {
            const auto parsed = numtext::ParseInt(t.*field);
            if (!parsed)
                NotANumber(field);
            return parsed;
        };
        // An empty or zero step is "0" by now, put there by Dimension; the vessel count is parsed
        // just as typed.
        const auto wholeStep = whole(&TankInputTexts::step);
        if (!wholeStep)
            return std::nullopt;
        const auto vessels = whole(&TankInputTexts::vesselCount);
        if (!vessels)
            return std::nullopt;
        in.step = *wholeStep;
        in.vesselCount = *vessels;
        if (!Details(in.details))
            return std::nullopt;
        return in;
    }

    // Moves the result out, so call it once and only after Read.
    PreparedTankFields Refused() { return std::move(out_); }

private:
    // The radii of a custom head and the heights of a vertical cylinder's heads, read only
    // where the kind has them; an empty field reads as 0, which the preparation refuses.
    bool Details(ShapeDetails& details) {
        const TankInputTexts& t = out_.texts;
        details.bottom = t.bottom;
        details.top = t.top;
        // An empty text succeeds without touching value, which keeps its default from
        // ShapeDetails.
        const auto optional = [&](TankInputTextField field, double& value) {
            return (out_.texts.*field).empty() || Number(field, value);
        };
        if (kind_->TakesHeadRadii() &&
            (!optional(&TankInputTexts::crown, details.crownFraction) ||
             !optional(&TankInputTexts::knuckle, details.knuckleFraction)))
            return false;
        if (!kind_->TakesChosenHeads())
            return true;
        // A height is parsed only for a head that takes one, so a text left beside another head
        // cannot cause a refusal.
        return (!headchoice::TakesHeight(t.bottom) ||
                optional(&TankInputTexts::bottomHeight, details.bottomHeight)) &&
               (!headchoice::TakesHeight(t.top) ||
                optional(&TankInputTexts::topHeight, details.topHeight));
    }

    // Always returns false, so that Number can record the refusal and fail in one statement.
    bool NotANumber(TankInputTextField field) {
        out_.tank = Refuse(rs::Id::NotANumber, {out_.texts.*field});
        out_.faultyField = field;
        return false;
    }

    bool Number(TankInputTextField field, double& value) {
        const auto parsed = numtext::ParseFloat(out_.texts.*field, separator_);
        if (!parsed)
            return NotANumber(field);
        value = double(*parsed);
        return true;
    }

    // An empty field or one holding zero is an unknown and shows "0".
    bool Dimension(TankInputTextField field, double& value) {
        value = 0;
        std::string& text = out_.texts.*field;
        if (!text.empty() && !Number(field, value))
            return false;
        // Compares the number, not the text, so "0.00" also becomes "0"; other numbers stay as
        // typed.
        if (value == 0)
            text = "0";
        return true;
    }

    const TankKind* kind_;
    char separator_;
    // The texts are rewritten during reading; tank and faultyField are set only on a refusal.
    PreparedTankFields out_;
};

// The fields after a preparation: the vessel count 0 as 1, the derived dimensions, the full
// volume with 3 decimals.
PreparedTankFields Shown(TankInputTexts texts, const TankInputs& inputs, PreparedTank prepared,
                         char separator) {
    // Only the text changes: the inputs returned below still hold 0.
    if (inputs.vesselCount == 0)
        texts.vesselCount = "1";
    const auto derived = [&](double value) {
        return prepared.everyDigit ? numtext::FormatGeneral(value, separator)
                                   : numtext::FormatFixedTrimmed(value, 1, separator);
    };
    // Zero marks a dimension that was not derived; its text stays as it came.
    if (prepared.derivedHeight != 0)
        texts.height = derived(prepared.derivedHeight);
    if (prepared.derivedShellLength != 0)
        texts.shellLength = derived(prepared.derivedShellLength);
    if (prepared.derivedHeadLength != 0)
        texts.headLength = derived(prepared.derivedHeadLength);
    // Replaces the entered text, so 12.5 shows as "12.500" with the separator '.'.
    if (prepared.fullVolume)
        texts.fullVolume = numtext::FormatFixed(*prepared.fullVolume, 3, separator);
    return {std::move(texts), std::move(prepared.tank),
            prepared.faultyField ? TextFieldOf(*prepared.faultyField) : nullptr, inputs};
}

} // namespace

// The two exceptions are the fields FieldReader parses with ParseInt.
bool TakesDecimals(TankInputTextField field) {
    return field != &TankInputTexts::step && field != &TankInputTexts::vesselCount;
}

rs::Id HeadChoiceName(HeadChoice choice) {
    switch (choice) {
    case HeadChoice::Flat:
        return rs::Id::HeadChoiceFlat;
    case HeadChoice::Cone:
        return rs::Id::HeadChoiceCone;
    case HeadChoice::Sphere:
        return rs::Id::HeadChoiceSphere;
    case HeadChoice::Ellipse:
        return rs::Id::HeadChoiceEllipse;
    case HeadChoice::Din28011:
        return rs::Id::HeadChoiceDin28011;
    case HeadChoice::Din28013:
        return rs::Id::HeadChoiceDin28013;
    case HeadChoice::AsmeFd:
        return rs::Id::HeadChoiceAsmeFd;
    }
    return rs::Id::HeadChoiceFlat;
}

// Inserts the texts as they stand, without parsing them. The result is empty for an unknown code
// and for a kind with neither head radii nor chosen heads.
std::string HeadsText(int code, const TankInputTexts& texts) {
    const TankKind* kind = tankkind::Find(code);
    if (kind == nullptr)
        return {};
    if (kind->TakesHeadRadii())
        return rs::Format(rs::Id::HeadRadii, {texts.crown, texts.knuckle});
    if (!kind->TakesChosenHeads())
        return {};
    const auto head = [](HeadChoice choice, const std::string& height) {
        const std::string name = rs::Text(HeadChoiceName(choice));
        return headchoice::TakesHeight(choice) ? rs::Format(rs::Id::HeadWithHeight, {name, height})
                                               : name;
    };
    return rs::Format(rs::Id::ChosenHeads,
                      {head(texts.bottom, texts.bottomHeight), head(texts.top, texts.topHeight)});
}

// Zero becomes an empty text, except for the vessel count, which is written as "0".
TankInputTexts TextsOf(const TankInputs& inputs, char decimalSeparator) {
    const auto text = [&](double value) {
        return value == 0 ? std::string() : numtext::FormatGeneral(value, decimalSeparator);
    };
    const ShapeDetails& d = inputs.details;
    // Filled by position: the order must follow the members of TankInputTexts, and swapping two
    // strings would still compile.
    return {text(inputs.height),
            text(inputs.shellLength),
            text(inputs.headLength),
            text(inputs.step),
            text(inputs.fullVolume),
            text(inputs.tiltDeg),
            std::to_string(inputs.vesselCount),
            text(d.crownFraction),
            text(d.knuckleFraction),
            d.bottom,
            d.top,
            text(d.bottomHeight),
            text(d.topHeight)};
}

PreparedTankFields PrepareTankFields(int code, const TankInputTexts& texts, char decimalSeparator) {
    // A code without a geometry is refused before any field is read.
    if (!tankkind::IsKnown(code))
        return Shown(texts, {}, PrepareTank(code, {}), decimalSeparator);
    FieldReader reader(code, texts, decimalSeparator);
    const std::optional<TankInputs> inputs = reader.Read();
    if (!inputs)
        return reader.Refused();
    PreparedTankFields read = reader.Refused(); // the texts as read, no refusal
    return Shown(std::move(read.texts), *inputs, PrepareTank(code, *inputs), decimalSeparator);
}

// The numbers go to PrepareTank directly, not by way of their texts, so formatting cannot alter
// them.
PreparedTankFields PrepareTankFields(int code, const TankInputs& inputs, char decimalSeparator) {
    TankInputTexts texts = TextsOf(inputs, decimalSeparator);
    // TextsOf leaves zeros empty; these six get the "0" that reading typed texts gives them, while
    // radii and head heights stay empty.
    for (TankInputTextField field :
         {&TankInputTexts::height, &TankInputTexts::shellLength, &TankInputTexts::headLength,
          &TankInputTexts::step, &TankInputTexts::fullVolume, &TankInputTexts::tilt}) {
        if ((texts.*field).empty())
            texts.*field = "0";
    }
    return Shown(std::move(texts), inputs, PrepareTank(code, inputs), decimalSeparator);
}
