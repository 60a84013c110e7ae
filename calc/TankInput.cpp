#include "calc/TankInput.h"

#include "calc/Head.h"
#include "calc/ShapeVolume.h"
#include "calc/TableGeneration.h"
#include "calc/TankDerivation.h"
#include "calc/TankKind.h"
#include "core/CalibrationTable.h"

#include <cmath>
#include <numbers>

namespace {

// The largest step a gauge can take (its step field has 16 bits); a step of whole metres is
// already far coarser than any calibration needs.
constexpr std::int32_t kMaxStepMm = 65535;

class Preparation {
public:
    Preparation(int code, const TankInputs& inputs)
        : code_(code), kind_(tankkind::Find(code)), in_(inputs) {}

    PreparedTank Run() {
        if (!kind_)
            return Fail(rs::Id::ValuesInvalid);
        const double H = in_.height, L = in_.shellLength, V = in_.fullVolume;
        const double L1 = kind_->third != ThirdDimension::None ? in_.headLength : 0;
        int unknowns = 0;
        for (const double value : {H, L, double(in_.step), V})
            unknowns += value == 0;
        if (kind_->third != ThirdDimension::None)
            unknowns += L1 == 0;
        const std::int32_t vessels = in_.vesselCount == 0 ? 1 : in_.vesselCount;

        Tank& tank = tank_;
        tank.code = code_;
        tank.step = float(in_.step);
        tank.vesselCount = vessels;
        tank.tiltDeg = kind_->takesTilt ? float(in_.tiltDeg) : 0.0f;
        tank.tilt = float(tank.tiltDeg * std::numbers::pi * (1.0 / 180));
        TankDimensions d;
        d.radius = float(float(H) * 0.5);
        d.shellLength = float(L);
        d.headLength = float(in_.headLength);
        d.volume = float(V);
        d.details = in_.details;

        if (tank.step <= 0)
            return Fail(rs::Id::EnterStep, {}, TankInputField::Step);
        if (in_.step > kMaxStepMm)
            return Fail(rs::Id::StepTooLarge, {std::int64_t{kMaxStepMm}}, TankInputField::Step);
        // A sphere's height and its volume each say all of it.
        if (unknowns > 1 && kind_->body != TankBody::Sphere)
            return Fail(rs::Id::TooManyUnknowns);
        if (tank.tiltDeg < 0)
            return Fail(rs::Id::NegativeTilt, {}, TankInputField::Tilt);
        // A negative dimension is named as such, before the tilt check it would seem to fail.
        const std::pair<double, TankInputField> signedInputs[] = {
            {H, TankInputField::Height},
            {L, TankInputField::ShellLength},
            {in_.headLength, TankInputField::HeadLength},
            {V, TankInputField::FullVolume},
            {double(in_.vesselCount), TankInputField::VesselCount}};
        for (const auto& [value, field] : signedInputs) {
            if (value < 0)
                return Fail(rs::Id::ValuesInvalid, {}, field);
        }

        if (const auto field = DetailFault()) {
            const bool radii = *field == TankInputField::Crown || *field == TankInputField::Knuckle;
            return Fail(radii ? rs::Id::HeadRadiiInvalid : rs::Id::HeadHeightInvalid, {}, field);
        }

        const double tilt = tank.tilt;
        if (d.shellLength * std::sin(tilt) > 2 * d.radius * std::cos(tilt))
            return Fail(rs::Id::TiltTooLarge, {}, TankInputField::Tilt);

        const TankDimensions given = d;
        const DerivationResult derivation = DeriveDimensions(code_, d);
        if (derivation == DerivationResult::Done)
            KeepDerivedAsShown(given, d);
        NoteDerived(given, d);
        if (derivation != DerivationResult::Done || !Usable(d))
            return Fail(rs::Id::ValuesInvalid, {}, DerivationFault(given));
        if (!TiltFits(tank.tiltDeg, d))
            return Fail(rs::Id::TiltTooLarge, {}, TankInputField::Tilt);

        tank.radius = float(d.radius);
        tank.shellLength = float(d.shellLength);
        tank.headLength = float(d.headLength);
        if (const auto apex = kind_->ConeAngle())
            tank.coneAngle = *apex;
        tank.smallRadius = float(d.smallRadius);
        tank.coneHeight = float(d.coneHeight);
        tank.smallConeHeight = float(d.smallConeHeight);
        tank.fullVolume = float(tank.vesselCount * d.volume);
        out_.fullVolume = tank.fullVolume;
        tank.maxLevel =
            float(2.0 * tank.radius * std::cos(tilt) + double(tank.shellLength) * std::sin(tilt));
        if (!kind_->TakesMethod()) {
            tank.details = in_.details;
            tank.maxLevel = float(ShapeMaxLevel(ExactShapeOf(tank)));
        }
        if (TableLevels(tank, CalibrationTable::kMaxPoints + 1).size() >
            std::size_t{CalibrationTable::kMaxPoints})
            return Fail(rs::Id::TooManyPoints, {std::int64_t{CalibrationTable::kMaxPoints}},
                        TankInputField::Step);
        out_.tank = tank_;
        return std::move(out_);
    }

private:
    PreparedTank Fail(rs::Id id, const std::vector<rs::FormatArg>& args = {},
                      std::optional<TankInputField> field = std::nullopt) {
        out_.tank = Refuse(id, args);
        out_.faultyField = field;
        return std::move(out_);
    }

    // The heads a custom or vertical tank names: radii a torispherical head can have, and a
    // height for a cone, a cap (no deeper than the radius, checked once the radius is
    // known) or a half-ellipsoid.
    std::optional<TankInputField> DetailFault() const {
        const ShapeDetails& d = in_.details;
        if (kind_->ends == EndShape::Torispherical && kind_->crownFraction == 0 &&
            !Head::TorisphericalFits(d.crownFraction, d.knuckleFraction))
            return d.crownFraction >= 0.5 && std::isfinite(d.crownFraction)
                       ? TankInputField::Knuckle
                       : TankInputField::Crown;
        if (kind_->body != TankBody::VerticalCylinder)
            return std::nullopt;
        const double R = in_.height / 2;
        const auto fits = [R](HeadChoice choice, double height) {
            if (!headchoice::TakesHeight(choice))
                return true;
            return std::isfinite(height) && height > 0 &&
                   (choice != HeadChoice::Sphere || R == 0 || height <= R);
        };
        if (!fits(d.bottom, d.bottomHeight))
            return TankInputField::BottomHeight;
        if (!fits(d.top, d.topHeight))
            return TankInputField::TopHeight;
        return std::nullopt;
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
            return TankInputField::FullVolume;
        if (usesEnd && given.radius != 0)
            return TankInputField::HeadLength;
        return TankInputField::Height;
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

    void NoteDerived(const TankDimensions& given, const TankDimensions& d) {
        out_.everyDigit = exactDerived_;
        if (Derived(given.radius, d.radius))
            out_.derivedHeight = 2 * d.radius;
        if (Derived(given.shellLength, d.shellLength))
            out_.derivedShellLength = d.shellLength;
        if (Derived(given.headLength, d.headLength))
            out_.derivedHeadLength = d.headLength;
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
    TankInputs in_;
    bool exactDerived_ = false; // the derived dimensions could not be kept as rounded
    Tank tank_;
    PreparedTank out_;
};

} // namespace

PreparedTank PrepareTank(int code, const TankInputs& inputs) {
    return Preparation(code, inputs).Run();
}
