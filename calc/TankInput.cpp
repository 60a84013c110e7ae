#include "calc/TankInput.h"

#include "calc/TableGeneration.h"
#include "calc/TankDerivation.h"
#include "calc/TankKind.h"
#include "core/CalibrationTable.h"
#include "core/NumberText.h"

#include <cmath>
#include <numbers>

namespace {

// The largest step a gauge can take (its step field has 16 bits); a step of whole metres is
// already far coarser than any calibration needs.
constexpr std::int32_t kMaxStepMm = 65535;

class Preparation {
public:
    Preparation(int code, const TankInputTexts& texts, char separator)
        : code_(code), kind_(tankkind::Find(code)), separator_(separator) {
        out_.texts = texts;
    }

    PreparedTank Run() {
        if (!kind_)
            return Fail(rs::Id::ValuesInvalid);
        TankInputTexts& t = out_.texts;
        int unknowns = 0;
        double H = 0, L = 0, L1 = 0, V = 0;
        if (!Dimension(&TankInputTexts::height, H, unknowns) ||
            !Dimension(&TankInputTexts::shellLength, L, unknowns))
            return Stopped();
        int l1Unknown = 0;
        if (!Dimension(&TankInputTexts::headLength, L1, l1Unknown))
            return Stopped();
        if (kind_->third != ThirdDimension::None)
            unknowns += l1Unknown;
        double stepValue = 0;
        if (!Dimension(&TankInputTexts::step, stepValue, unknowns) ||
            !Dimension(&TankInputTexts::fullVolume, V, unknowns))
            return Stopped();
        double tiltDeg = 0;
        if (t.tilt.empty())
            t.tilt = "0";
        if (kind_->takesTilt && !Number(&TankInputTexts::tilt, tiltDeg))
            return Stopped();
        const auto step = ParseWhole(&TankInputTexts::step);
        if (!step)
            return Stopped();
        const auto vessels = ParseWhole(&TankInputTexts::vesselCount);
        if (!vessels)
            return Stopped();
        if (*vessels == 0)
            t.vesselCount = "1";

        Tank& tank = tank_;
        tank.code = code_;
        tank.step = float(*step);
        tank.vesselCount = *vessels == 0 ? 1 : *vessels;
        tank.tiltDeg = float(tiltDeg);
        tank.tilt = float(tank.tiltDeg * std::numbers::pi * (1.0 / 180));
        TankDimensions d;
        d.radius = float(float(H) * 0.5);
        d.shellLength = float(L);
        d.headLength = float(L1);
        d.volume = float(V);

        if (tank.step <= 0)
            return Fail(rs::Id::EnterStep, {}, &TankInputTexts::step);
        if (*step > kMaxStepMm)
            return Fail(rs::Id::StepTooLarge, {std::int64_t{kMaxStepMm}}, &TankInputTexts::step);
        // A sphere's height and its volume each say all of it.
        if (unknowns > 1 && kind_->body != TankBody::Sphere)
            return Fail(rs::Id::TooManyUnknowns);
        if (tank.tiltDeg < 0)
            return Fail(rs::Id::NegativeTilt, {}, &TankInputTexts::tilt);
        // A negative dimension is named as such, before the tilt check it would seem to fail.
        const std::pair<double, TankInputField> signedInputs[] = {
            {H, &TankInputTexts::height},
            {L, &TankInputTexts::shellLength},
            {L1, &TankInputTexts::headLength},
            {V, &TankInputTexts::fullVolume},
            {double(*vessels), &TankInputTexts::vesselCount}};
        for (const auto& [value, field] : signedInputs) {
            if (value < 0)
                return Fail(rs::Id::ValuesInvalid, {}, field);
        }

        const double tilt = tank.tilt;
        if (d.shellLength * std::sin(tilt) > 2 * d.radius * std::cos(tilt))
            return Fail(rs::Id::TiltTooLarge, {}, &TankInputTexts::tilt);

        const TankDimensions given = d;
        const DerivationResult derivation = DeriveDimensions(code_, d);
        if (derivation == DerivationResult::Done)
            KeepDerivedAsShown(given, d);
        ShowDerived(given, d);
        if (derivation != DerivationResult::Done || !Usable(d))
            return Fail(rs::Id::ValuesInvalid, {}, DerivationFault(given));
        if (!TiltFits(tank.tiltDeg, d))
            return Fail(rs::Id::TiltTooLarge, {}, &TankInputTexts::tilt);

        tank.radius = float(d.radius);
        tank.shellLength = float(d.shellLength);
        tank.headLength = float(d.headLength);
        if (const auto apex = kind_->ConeAngle())
            tank.coneAngle = *apex;
        tank.smallRadius = float(d.smallRadius);
        tank.coneHeight = float(d.coneHeight);
        tank.smallConeHeight = float(d.smallConeHeight);
        tank.fullVolume = float(tank.vesselCount * d.volume);
        t.fullVolume = numtext::FormatFixed(tank.fullVolume, 3, separator_);
        tank.maxLevel =
            float(2.0 * tank.radius * std::cos(tilt) + double(tank.shellLength) * std::sin(tilt));
        if (TableLevels(tank, CalibrationTable::kMaxPoints + 1).size() >
            std::size_t{CalibrationTable::kMaxPoints})
            return Fail(rs::Id::TooManyPoints, {std::int64_t{CalibrationTable::kMaxPoints}},
                        &TankInputTexts::step);
        return Done();
    }

private:
    PreparedTank Done() {
        out_.tank = tank_;
        return std::move(out_);
    }

    // After a refusal: the fields' texts as they are now, and no tank.
    PreparedTank Stopped() { return std::move(out_); }

    PreparedTank Fail(rs::Id id, const std::vector<rs::FormatArg>& args = {},
                      TankInputField field = nullptr) {
        out_.tank = Refuse(id, args);
        out_.faultyField = field;
        return Stopped();
    }

    bool NotANumber(TankInputField field) {
        out_.tank = Refuse(rs::Id::NotANumber, {out_.texts.*field});
        out_.faultyField = field;
        return false;
    }

    bool Number(TankInputField field, double& value) {
        const auto parsed = numtext::ParseFloat(out_.texts.*field, separator_);
        if (!parsed)
            return NotANumber(field);
        value = double(*parsed);
        return true;
    }

    std::optional<std::int32_t> ParseWhole(TankInputField field) {
        const auto parsed = numtext::ParseInt(out_.texts.*field);
        if (!parsed)
            NotANumber(field);
        return parsed;
    }

    // An empty field or one holding zero is an unknown and shows "0".
    bool Dimension(TankInputField field, double& value, int& unknowns) {
        value = 0;
        std::string& text = out_.texts.*field;
        if (!text.empty() && !Number(field, value))
            return false;
        if (value == 0) {
            text = "0";
            ++unknowns;
        }
        return true;
    }

    // Where a tank that cannot be built is corrected. A dimension derived from the volume that
    // comes out impossible means the volume does not fit the dimensions given with it; with
    // nothing derived, the end does not fit the shell (or a sphere has no height).
    TankInputField DerivationFault(const TankDimensions& given) const {
        const bool usesShell = kind_->HasShellLength();
        const bool usesEnd = kind_->third != ThirdDimension::None;
        const bool derived = given.radius == 0 || (usesShell && given.shellLength == 0) ||
                             (usesEnd && given.headLength == 0);
        if (derived && given.volume != 0)
            return &TankInputTexts::fullVolume;
        if (usesEnd && given.radius != 0)
            return &TankInputTexts::headLength;
        return &TankInputTexts::height;
    }

    static bool Derived(double given, double now) {
        return given == 0 && std::isfinite(now) && now != 0;
    }

    // A derived dimension is shown to a tenth of a millimetre, and the table is made for the
    // tank as shown: the dimension takes its shown value and the volume follows from it. Should
    // the rounded tank not be buildable (an end a hair too long for its cone), the exact values
    // stay and are shown with every digit.
    void KeepDerivedAsShown(const TankDimensions& given, TankDimensions& d) {
        TankDimensions shown = d;
        const auto round = [](double x) {
            return double(float(std::round(x * kDerivedPerMm) / kDerivedPerMm));
        };
        bool rounded = false;
        if (Derived(given.radius, d.radius)) {
            shown.radius = double(float(round(2 * d.radius) * 0.5));
            rounded = true;
        }
        for (double TankDimensions::*member :
             {&TankDimensions::shellLength, &TankDimensions::headLength}) {
            if (Derived(given.*member, d.*member)) {
                shown.*member = round(d.*member);
                rounded = true;
            }
        }
        if (!rounded)
            return;
        exactDerived_ = DeriveDimensions(code_, shown) != DerivationResult::Done || !Usable(shown);
        if (!exactDerived_)
            d = shown;
    }

    void ShowDerived(const TankDimensions& given, const TankDimensions& d) {
        TankInputTexts& t = out_.texts;
        const auto text = [&](double value) {
            return exactDerived_ ? numtext::FormatGeneral(value, separator_)
                                 : numtext::FormatFixedTrimmed(value, 1, separator_);
        };
        if (Derived(given.radius, d.radius))
            t.height = text(2 * d.radius);
        if (Derived(given.shellLength, d.shellLength))
            t.shellLength = text(d.shellLength);
        if (Derived(given.headLength, d.headLength))
            t.headLength = text(d.headLength);
    }

    // Every dimension the code uses is a positive number; a tank with no height is refused.
    bool Usable(const TankDimensions& d) const {
        const auto positive = [](double x) {
            return std::isfinite(x) && x > 0;
        };
        if (!positive(d.radius) || !std::isfinite(d.volume))
            return false;
        if (!kind_->HasShellLength())
            return true;
        return positive(d.shellLength) &&
               (kind_->third == ThirdDimension::None || positive(d.headLength));
    }

    // The cylinder takes a tilt only while its top stays above its lowest point.
    bool TiltFits(float tiltDeg, const TankDimensions& d) const {
        if (tiltDeg == 0)
            return true;
        const double a = float(tiltDeg * std::numbers::pi * (1.0 / 180));
        return tiltDeg > 0 && std::tan(a) < 2 * d.radius / d.shellLength;
    }

    static constexpr double kDerivedPerMm = 10; // a derived dimension's digits: tenths of a mm

    int code_;
    const TankKind* kind_; // nullptr for a code without a geometry
    char separator_;
    bool exactDerived_ = false; // the derived dimensions could not be kept as rounded
    Tank tank_;
    PreparedTank out_;
};

} // namespace

bool TakesDecimals(TankInputField field) {
    return field != &TankInputTexts::step && field != &TankInputTexts::vesselCount;
}

PreparedTank PrepareTank(int code, const TankInputTexts& texts, char decimalSeparator) {
    return Preparation(code, texts, decimalSeparator).Run();
}
