#pragma once
// A head on a cylinder of radius R: a solid of revolution about the cylinder's axis that
// reaches `depth` beyond the tangent line, where it meets the shell. Its volume filled to a
// level is worked out for the cylinder standing (the head as a bottom) and lying on its side.
// Lengths in mm, volumes in mm³, all in double.

enum class HeadForm { Flat, Cone, SphericalCap, HalfEllipsoid, Torispherical };

class Head {
public:
    Head() = default;
    static Head Flat(double R);
    // A cone with its apex `depth` beyond the tangent line.
    static Head Cone(double R, double depth);
    // A cap of a sphere, `depth` at most R.
    static Head SphericalCap(double R, double depth);
    static Head HalfEllipsoid(double R, double depth);
    // A crown of radius crown·D on a knuckle of radius knuckle·D (D = 2R); the depth follows.
    // Nothing usable unless knuckle < crown, crown ≥ 1/2 and 0 < knuckle ≤ 1/2.
    static Head Torispherical(double R, double crownFraction, double knuckleFraction);
    static bool TorisphericalFits(double crownFraction, double knuckleFraction);

    HeadForm Form() const { return form_; }
    double Radius() const { return R_; }
    double Depth() const { return depth_; }
    double FullVolume() const;

    // The head as a bottom: liquid from its lowest point up to `s` (0 … depth).
    double VolumeFromPole(double s) const;
    // The head on a cylinder lying on its side: liquid up to the depth y (0 … 2R) of the
    // cylinder's section.
    double VolumeLying(double y) const;

private:
    Head(HeadForm form, double R, double depth) : form_(form), R_(R), depth_(depth) {}
    // The lying volume of a head whose liquid stands at `z` ≤ 0 below the axis.
    double LyingBelowAxis(double z) const;

    HeadForm form_ = HeadForm::Flat;
    double R_ = 0;
    double depth_ = 0;
    // A spherical cap's or a crown's sphere radius, and a knuckle's radius.
    double sphereRadius_ = 0;
    double knuckleRadius_ = 0;
    // A torispherical head's crown starts `crownStart_` beyond the tangent line.
    double crownStart_ = 0;
};
