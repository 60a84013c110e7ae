/*
 * Compares the volumes, depths and tables of tank codes 19–30 with a second calculation kept in
 * these helpers. A reference tank is put together from a body and two head profiles, and its
 * volume at a level is the sum of the body's share and each head's share, by closed form where
 * there is one and by adaptive quadrature elsewhere. The tests first check single heads, then
 * whole shapes at many levels, then the path from user inputs through the prepared tank to the
 * finished table. The last two run that path with one dimension left out and with heads that must
 * be refused. Reference results stay in mm³ until a test multiplies them by 1e-9.
 */
#include "calc/ShapeVolume.h"

#include "calc/Head.h"
#include "calc/TableGeneration.h"
#include "calc/TankInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

// The volumes of codes 19–30 against references worked out here from the geometry alone:
// closed forms where they exist, otherwise a quadrature of another slicing than the one the
// code uses. Lengths in mm, reference volumes in mm³.

namespace {

constexpr double kPi = std::numbers::pi;

// Adaptive Simpson with Richardson's correction; converges as h⁶ on smooth pieces.
template <class F>
double Refine(const F& f, double a, double b, double fa, double fm, double fb, double whole,
              double tol, int depth) {
    // The caller hands down the three values it already has, so each call evaluates f only at the
    // two quarter points.
    const double m = (a + b) / 2;
    const double lm = (a + m) / 2, rm = (m + b) / 2;
    const double flm = f(lm), frm = f(rm);
    const double left = (m - a) / 6 * (fa + 4 * flm + fm);
    const double right = (b - m) / 6 * (fm + 4 * frm + fb);
    const double delta = left + right - whole;
    // Halving the step cuts Simpson's error about sixteenfold, so delta is about fifteen times the
    // error still left in left + right. That is why 15·tol is the limit and delta / 15 the
    // correction. The depth limit ends the recursion where rounding keeps delta above the
    // tolerance, and the best estimate is returned without a warning.
    if (depth <= 0 || std::abs(delta) <= 15 * tol)
        return left + right + delta / 15;
    // Each half gets half the tolerance, so the errors of all the pieces together stay within the
    // tol of the first call.
    return Refine(f, a, m, fa, flm, fm, left, tol / 2, depth - 1) +
           Refine(f, m, b, fm, frm, fb, right, tol / 2, depth - 1);
}

template <class F>
double Integral(const F& f, double a, double b, double tol) {
    // Fixed panels first, so that a feature between the first three points is not missed.
    constexpr int kPanels = 16;
    double sum = 0;
    for (int i = 0; i < kPanels; ++i) {
        // Both edges are worked out from a by the same expression, so one panel's q is the next
        // one's p and no gap or overlap builds up, as it could with a running sum.
        const double p = a + (b - a) * i / kPanels, q = a + (b - a) * (i + 1) / kPanels;
        const double fp = f(p), fm = f((p + q) / 2), fq = f(q);
        sum += Refine(f, p, q, fp, fm, fq, (q - p) / 6 * (fp + 4 * fm + fq), tol / kPanels, 40);
    }
    return sum;
}

// A head's meridian: its radius r(x) at x beyond the tangent line (0 … h) and its depth X(ρ)
// beyond the tangent line at the distance ρ from the axis.
struct Meridian {
    // The form decides which of the fields below count. Those a form doesn't use stay 0, and
    // Reference::Joints relies on that: with xj and rhoj at 0 its extra levels fall on the tangent
    // lines or the axis.
    enum Form { Flat, Cone, Cap, Ellipse, Torispherical } form = Flat;
    double R = 0, h = 0;
    double sphere = 0; // a cap's sphere radius
    // Torispherical: crown and knuckle radii, the knuckle centre's distance from the axis,
    // the crown centre's distance behind the tangent line, and the junction of the two arcs.
    double rc = 0, rk = 0, a = 0, b = 0, xj = 0, rhoj = 0;
};

Meridian FlatHead(double R) {
    return {Meridian::Flat, R, 0};
}
Meridian ConeHead(double R, double h) {
    return {Meridian::Cone, R, h};
}
Meridian CapHead(double R, double h) {
    Meridian m{Meridian::Cap, R, h};
    // From (s − h)² + R² = s² for the sphere radius s. R = 1000 and h = 400 give 1160000 / 800 =
    // 1450, and indeed 1050² + 1000² = 1450². The depth must be above 0, and h = R gives s = R,
    // the hemisphere.
    m.sphere = (R * R + h * h) / (2 * h);
    return m;
}
Meridian EllipseHead(double R, double h) {
    return {Meridian::Ellipse, R, h};
}
// Crown and knuckle come as fractions of the diameter, not of R. For R = 1000 with 1.0 and 0.1: rc
// = 2000, rk = 200, a = 800, b = √(1800² − 800²) = 1612.45, so h = 387.55, and the arcs meet at xj
// = 179.16, rhoj = 888.89. The crown must be larger than the knuckle, or the divisions by rc − rk
// fail. With a crown of 0.5, b and xj become 0 and rhoj becomes R: the knuckle vanishes and a
// hemisphere is left.
Meridian ToriHead(double R, double crown, double knuckle) {
    Meridian m{Meridian::Torispherical, R, 0};
    m.rc = 2 * R * crown;
    m.rk = 2 * R * knuckle;
    m.a = R - m.rk;
    m.b = std::sqrt((m.rc - m.rk) * (m.rc - m.rk) - m.a * m.a);
    m.h = m.rc - m.b;
    // The arcs meet on the line through both centres.
    m.xj = m.rk * m.b / (m.rc - m.rk);
    m.rhoj = m.a * m.rc / (m.rc - m.rk);
    return m;
}

// The volume of a slice cut from a sphere, given the sphere's radius and the slice's depth.
// FullMm3 uses it for the crown, whose depth is what remains of h beyond xj.
double CapMm3(double sphere, double depth) {
    return kPi * depth * depth * (3 * sphere - depth) / 3;
}

// The knuckle's torus zone from the tangent line to its junction with the crown.
double KnuckleZoneMm3(const Meridian& m) {
    // Closed form of ∫ π·(a + √(rk² − x²))² dx from 0 to xj. The squares give the first two terms,
    // and the mixed product 2a·√(rk² − x²) gives the root and the arcsine.
    const double x = m.xj, rk = m.rk, a = m.a;
    return kPi * ((a * a + rk * rk) * x - x * x * x / 3 +
                  a * (x * std::sqrt(rk * rk - x * x) + rk * rk * std::asin(x / rk)));
}

// The whole head in closed form for every shape. Besides being a reference itself, it sets the
// scale of the quadrature tolerances in SlabMm3 and LyingMm3, which are 1e-12 of it.
double FullMm3(const Meridian& m) {
    const double R = m.R, h = m.h;
    switch (m.form) {
    case Meridian::Flat:
        return 0;
    case Meridian::Cone:
        return kPi * R * R * h / 3;
    case Meridian::Cap:
        return kPi * h * (3 * R * R + h * h) / 6;
    case Meridian::Ellipse:
        return 2.0 / 3 * kPi * R * R * h;
    case Meridian::Torispherical:
        return CapMm3(m.rc, m.h - m.xj) + KnuckleZoneMm3(m);
    }
    return 0;
}

// Inverse view of the meridian: how deep the head is at a given distance from the axis, h at the
// centre of the dished forms and 0 at the rim. The cap with R = 1000, h = 400 ends at 400 − 1450 +
// 1050 = 0. The max with 0 keeps a rounding at the rim from putting a negative number under the
// root, which would turn the integral into NaN.
double DepthAt(const Meridian& m, double rho) {
    const double R = m.R, h = m.h;
    switch (m.form) {
    case Meridian::Flat:
        return 0;
    case Meridian::Cone:
        return h * (1 - rho / R);
    case Meridian::Cap:
        return h - m.sphere + std::sqrt(std::max(m.sphere * m.sphere - rho * rho, 0.0));
    case Meridian::Ellipse:
        return h * std::sqrt(std::max(1 - rho * rho / (R * R), 0.0));
    case Meridian::Torispherical:
        if (rho <= m.rhoj)
            return std::sqrt(m.rc * m.rc - rho * rho) - m.b;
        return std::sqrt(std::max(m.rk * m.rk - (rho - m.a) * (rho - m.a), 0.0));
    }
    return 0;
}

// ∫ π·r(x)² dx from x1 to x2 (0 ≤ x1 ≤ x2 ≤ h): slices across the axis.
double SlabMm3(const Meridian& m, double x1, double x2) {
    const double R = m.R, h = m.h;
    switch (m.form) {
    case Meridian::Flat:
        return 0;
    case Meridian::Cone: {
        const auto F = [&](double x) {
            return -R * R * h / 3 * std::pow(1 - x / h, 3);
        };
        return kPi * (F(x2) - F(x1));
    }
    case Meridian::Cap: {
        // Negative or 0, since the centre lies behind the tangent line unless the cap is a
        // hemisphere: 400 − 1450 = −1050.
        const double c = h - m.sphere; // the sphere's centre
        const auto F = [&](double x) {
            return m.sphere * m.sphere * x - std::pow(x - c, 3) / 3;
        };
        return kPi * (F(x2) - F(x1));
    }
    case Meridian::Ellipse: {
        const auto F = [&](double x) {
            return R * R * (x - x * x * x / (3 * h * h));
        };
        return kPi * (F(x2) - F(x1));
    }
    case Meridian::Torispherical: {
        const auto crown = [&](double x) {
            return m.rc * m.rc * x - std::pow(x + m.b, 3) / 3;
        };
        const auto knuckle = [&](double x) {
            const double r = m.a + std::sqrt(m.rk * m.rk - x * x);
            return kPi * r * r;
        };
        // Clamping the junction into the range covers all three cases at once. A range wholly in
        // the knuckle gets split = x2 and a crown term of 0, one wholly in the crown gets split =
        // x1 and skips the quadrature, and one across the junction is divided there. The knuckle's
        // root is never taken beyond xj.
        const double split = std::clamp(m.xj, x1, x2);
        const double tol = 1e-12 * FullMm3(m);
        return (split > x1 ? Integral(knuckle, x1, split, tol) : 0.0) +
               kPi * (crown(x2) - crown(split));
    }
    }
    return 0;
}

// A pointed cone on its side filled to y: the segments of its circles of radius r below the
// surface, integrated over r in closed form.
double ConeLyingMm3(double R, double h, double y) {
    // The surface's height above the axis. The closed form is worked out for a surface at or below
    // the axis, at the distance d; a higher one is handled by symmetry in the return.
    const double w = std::clamp(y, 0.0, 2 * R) - R;
    const double d = std::abs(w);
    double below = 0;
    // On the axis the general form would multiply 0 by the logarithm of infinity and give NaN. Its
    // limit is πR³/6, which the scaling by h / R turns into πR²h/6, half the cone. At d = R
    // neither branch runs and below stays 0.
    if (d == 0) {
        below = kPi * R * R * R / 6;
    } else if (d < R) {
        const double S = std::sqrt((R - d) * (R + d));
        below = R * R * R / 3 * std::atan2(S, d) - 2 * d / 3 * R * S +
                d * d * d / 3 * std::log((R + S) / d);
    }
    // The integral ran over the circles' radii r; along the axis dx = h/R · dr.
    below *= h / R;
    // Above the axis, the dry part is the mirror image of the wet part at the same distance below
    // it, so it is taken off the full cone.
    return w <= 0 ? below : kPi * R * R * h / 3 - below;
}

// A head on its side filled to y, by cylindrical shells about the axis: the shell of radius ρ
// holds X(ρ)·ρ times the angle of its circle below the surface.
double LyingMm3(const Meridian& m, double y) {
    if (m.form == Meridian::Flat)
        return 0;
    if (m.form == Meridian::Cone)
        return ConeLyingMm3(m.R, m.h, y);
    const double R = m.R;
    const double w = std::clamp(y, 0.0, 2 * R) - R;
    // A circle that the surface doesn't cross is wet all round when the surface is above the axis
    // and dry when it is below. For the others, atan2 gives half the wet angle: w = 0 gives π in
    // all, w near ρ nearly 2π, w near −ρ nearly 0.
    const auto shell = [&](double rho) {
        if (rho <= std::abs(w))
            return w > 0 ? DepthAt(m, rho) * 2 * kPi * rho : 0.0;
        const double angle = 2 * std::atan2(std::sqrt((rho - w) * (rho + w)), -w);
        return DepthAt(m, rho) * angle * rho;
    };
    // The integrand has kinks at |w| and, for a torispherical head, at the junction of its arcs.
    // Cutting there leaves smooth pieces. Cuts that coincide, such as |w| = 0 or |w| = R, make
    // empty pieces, which the loop skips.
    std::vector<double> cuts{0.0, std::abs(w), R};
    if (m.form == Meridian::Torispherical)
        cuts.push_back(m.rhoj);
    std::sort(cuts.begin(), cuts.end());
    const double tol = 1e-12 * FullMm3(m);
    double sum = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double p = cuts[i], q = cuts[i + 1];
        if (q <= p)
            continue;
        // Crowding the nodes at both ends smooths the square-root behaviour at ρ = |w| and
        // at the rim.
        const auto mapped = [&](double u) {
            return shell(p + (q - p) * (1 - std::cos(kPi * u)) / 2) * (q - p) * kPi / 2 *
                   std::sin(kPi * u);
        };
        sum += Integral(mapped, 0.0, 1.0, tol);
    }
    return sum;
}

// The area of a circle's section of radius R filled to z above its centre, and its integral
// over z. The half chord is taken from (R − z)(R + z), which keeps its digits at the rim.
double SegmentMm2(double R, double z) {
    // The clamp makes the empty and the full circle the end cases of one formula: at z = −R the
    // angle is 0, at z = R it is π and the area πR².
    z = std::clamp(z, -R, R);
    const double c = std::sqrt((R - z) * (R + z));
    return R * R * std::atan2(c, -z) + z * c;
}
double SegmentIntegral(double R, double z) {
    if (z <= -R)
        return 0;
    // Once the circle is full, each further millimetre adds a whole πR². The first term, πR³, is
    // the integral from −R to R, so the function has no jump here.
    if (z >= R)
        return kPi * R * R * R + kPi * R * R * (z - R);
    const double c = std::sqrt((R - z) * (R + z));
    return R * R * (z * std::atan2(c, -z) + c) - c * c * c / 3;
}

// A tilted shell: each section across the axis is filled to (t − x·sin)/cos.
double ShellMm3(double R, double L, double tilt, double t) {
    // A level shell has the same section all along, and the tilted formula would divide by sin 0.
    if (tilt == 0)
        return L * SegmentMm2(R, t - R);
    const double c = std::cos(tilt), s = std::sin(tilt);
    // Substituting z = (t − x·s)/c − R turns the integral along the shell into one over the fill
    // height, with dx = −c/s · dz. x runs from the low end, so the first term belongs to that end
    // and the second to the raised one.
    return c / s * (SegmentIntegral(R, t / c - R) - SegmentIntegral(R, (t - L * s) / c - R));
}

// The box's lengthwise section, its lowest corner at the origin, clipped to y ≤ t (the
// shoelace area of what is left) times the width.
double BoxMm3(double H, double L, double W, double tilt, double t) {
    const double c = std::cos(tilt), s = std::sin(tilt);
    using Point = std::array<double, 2>;
    const std::array<Point, 4> corners{
        {{0, 0}, {L * c, L * s}, {L * c - H * s, L * s + H * c}, {-H * s, H * c}}};
    std::vector<Point> kept;
    // Walks round the corners, keeping those at or below the surface and adding a point where an
    // edge crosses it. The two ends of such an edge lie on different sides of t, so the division
    // is never by 0. Level, with H 2000, L 6000, W 1500 and t = 500, the kept points are (0, 0),
    // (6000, 0), (6000, 500) and (0, 500): 3e6 mm² times 1500 is 4.5 m³. With nothing kept the sum
    // stays 0.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& p = corners[i];
        const Point& q = corners[(i + 1) % corners.size()];
        if (p[1] <= t)
            kept.push_back(p);
        if ((p[1] <= t) != (q[1] <= t)) {
            const double f = (t - p[1]) / (q[1] - p[1]);
            kept.push_back({p[0] + f * (q[0] - p[0]), t});
        }
    }
    double twice = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Point& p = kept[i];
        const Point& q = kept[(i + 1) % kept.size()];
        twice += p[0] * q[1] - q[0] * p[1];
    }
    return std::abs(twice) / 2 * W;
}

// The height counts only for the cone, the cap and the ellipsoid. The three torispherical choices
// get their depth from R and their fixed fractions, which is why the cases pass 0 for them.
Meridian ChosenHead(double R, HeadChoice choice, double height) {
    switch (choice) {
    case HeadChoice::Flat:
        return FlatHead(R);
    case HeadChoice::Cone:
        return ConeHead(R, height);
    case HeadChoice::Sphere:
        return CapHead(R, height);
    case HeadChoice::Ellipse:
        return EllipseHead(R, height);
    case HeadChoice::Din28011:
        return ToriHead(R, 1.0, 0.1);
    case HeadChoice::Din28013:
        return ToriHead(R, 0.8, 0.154);
    case HeadChoice::AsmeFd:
        return ToriHead(R, 1.0, 0.06);
    }
    return FlatHead(R);
}

// A tank of codes 19–30 as the codes describe it: H the diameter (the box's height), L the
// shell, `third` the cone heads' length or the box's width.
struct Reference {
    enum Body { Horizontal, Vertical, Box } body = Horizontal;
    double R = 0, L = 0, W = 0, tilt = 0;
    Meridian first, second;

    // R has to be declared ahead of the two heads, as their initialisers read it. Both start flat.
    // Odd codes from 19 to 27 put the same head on both ends, even ones up to 28 only on the
    // first, which is the low end when the tank is tilted. Code 29 then replaces both with its own
    // choices.
    Reference(int code, double H, double shell, double third, double tiltRad, const ShapeDetails& d)
        : R(H / 2), L(shell), tilt(tiltRad), first(FlatHead(R)), second(FlatHead(R)) {
        const bool twoHeads = code % 2 == 1;
        Meridian head = FlatHead(R);
        if (code == 19 || code == 20)
            head = ToriHead(R, 1.0, 0.1);
        else if (code == 21 || code == 22)
            head = ToriHead(R, 0.8, 0.154);
        else if (code == 23 || code == 24)
            head = ToriHead(R, 1.0, 0.06);
        else if (code == 25 || code == 26)
            head = ToriHead(R, d.crownFraction, d.knuckleFraction);
        else if (code == 27 || code == 28)
            head = ConeHead(R, third);
        first = head;
        if (twoHeads)
            second = head;
        if (code == 29) {
            body = Vertical;
            first = ChosenHead(R, d.bottom, d.bottomHeight);
            second = ChosenHead(R, d.top, d.topHeight);
        }
        if (code == 30) {
            body = Box;
            W = third;
        }
    }

    double Top() const {
        if (body == Vertical)
            return first.h + L + second.h;
        // The highest corner of the raised end, for the box as well, since its R is half its
        // height. The heads of a lying tank add nothing to the top.
        return 2 * R * std::cos(tilt) + L * std::sin(tilt);
    }

    double FullMm3() const {
        if (body == Box)
            return 2 * R * L * W;
        // The leading :: is needed: inside the struct the member of the same name hides the free
        // function for a single head.
        return kPi * R * R * L + ::FullMm3(first) + ::FullMm3(second);
    }

    double AtMm3(double t) const {
        switch (body) {
        case Box:
            return BoxMm3(2 * R, L, W, tilt, t);
        case Vertical: {
            const double hb = first.h;
            // The bottom head's x runs downwards from the tangent line, so filling from its lowest
            // point wets x from hb − t to hb. The clamps hold each piece at empty or full outside
            // its own range: with a 500 mm cone below a 3000 mm shell, t = 700 gives the whole
            // cone, 200 mm of shell and nothing of the top.
            return SlabMm3(first, hb - std::clamp(t, 0.0, hb), hb) +
                   kPi * R * R * std::clamp(t - hb, 0.0, L) +
                   SlabMm3(second, 0, std::clamp(t - hb - L, 0.0, second.h));
        }
        case Horizontal:
            break;
        }
        // Depths are taken square to the axis, hence the division by the cosine. Each head is
        // filled to the depth at its own tangent line, as if it lay level there; the raised one
        // starts L·sin higher.
        const double c = std::cos(tilt);
        return ShellMm3(R, L, tilt, t) + LyingMm3(first, t / c) +
               LyingMm3(second, (t - L * std::sin(tilt)) / c);
    }

    // Levels where the pieces meet, where a fault would most likely show.
    std::vector<double> Joints() const {
        std::vector<double> joints;
        if (body == Vertical) {
            joints = {first.h, first.h + L, first.h - first.xj, first.h + L + second.xj};
        } else if (body == Horizontal && tilt == 0) {
            // The levels at which the surface passes through the axis and touches the junction
            // circle of crown and knuckle, below and above. A tilted tank gets only the even
            // levels.
            joints = {R, R - first.rhoj, R + first.rhoj};
        }
        return joints;
    }

    // 65 levels evenly over the tank and the joints.
    std::vector<double> Levels() const {
        std::vector<double> levels = Joints();
        constexpr int kIntervals = 64;
        for (int i = 0; i <= kIntervals; ++i)
            levels.push_back(Top() * i / kIntervals);
        return levels;
    }
};

ShapeDetails Custom(double crown, double knuckle) {
    return {crown, knuckle, HeadChoice::Flat, HeadChoice::Flat, 0, 0};
}

// The arguments go head by head, but ShapeDetails holds both choices first and then both heights.
// The zeros are the crown and knuckle fractions, which only codes 25 and 26 read in the reference.
ShapeDetails Vertical(HeadChoice bottom, double bottomHeight, HeadChoice top, double topHeight) {
    return {0, 0, bottom, top, bottomHeight, topHeight};
}

double Radians(double deg) {
    return deg * kPi / 180;
}

} // namespace

TEST(ShapeVolume, HeadsHaveTheirTextbookDepthsAndVolumes) {
    const double R = 1000, D = 2 * R;
    // Works the depth out again from the two radii, so that ToriHead, which supplies the volumes,
    // isn't also the judge of the depths.
    const auto toriDepth = [&](double crown, double knuckle) {
        const double rc = crown * D, rk = knuckle * D;
        return rc - std::sqrt((rc - rk) * (rc - rk) - (R - rk) * (R - rk));
    };
    const struct {
        const char* what;
        Head head;
        Meridian reference;
        double depth;
    } cases[] = {
        {"DIN 28011", Head::Torispherical(R, 1.0, 0.1), ToriHead(R, 1.0, 0.1), toriDepth(1.0, 0.1)},
        {"DIN 28013", Head::Torispherical(R, 0.8, 0.154), ToriHead(R, 0.8, 0.154),
         toriDepth(0.8, 0.154)},
        {"ASME F&D", Head::Torispherical(R, 1.0, 0.06), ToriHead(R, 1.0, 0.06),
         toriDepth(1.0, 0.06)},
        {"custom", Head::Torispherical(R, 0.9, 0.12), ToriHead(R, 0.9, 0.12), toriDepth(0.9, 0.12)},
        // A crown of radius R leaves the knuckle nothing: a hemisphere.
        {"crown R", Head::Torispherical(R, 0.5, 0.2), CapHead(R, R), R},
        // A knuckle of radius R centred on the axis: a hemisphere too.
        {"knuckle R", Head::Torispherical(R, 1.0, 0.5), CapHead(R, R), R},
        {"cone", Head::Cone(R, 700), ConeHead(R, 700), 700},
        {"cap", Head::SphericalCap(R, 400), CapHead(R, 400), 400},
        {"hemisphere", Head::SphericalCap(R, R), CapHead(R, R), R},
        {"half-ellipsoid", Head::HalfEllipsoid(R, 500), EllipseHead(R, 500), 500},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.head.Depth(), c.depth, 1e-9 * D) << c.what;
        EXPECT_NEAR(c.head.FullVolume(), FullMm3(c.reference), 1e-9 * FullMm3(c.reference))
            << c.what;
    }
    // The depths the standards' tables give, rounded there and for a thin wall here.
    EXPECT_NEAR(Head::Torispherical(R, 1.0, 0.1).Depth() / D, 0.1935, 1e-3);
    // The tolerance has to allow for figures given to three places: here the depth is 508.95 /
    // 2000 = 0.25447 against 0.255, which 1e-4 would refuse.
    EXPECT_NEAR(Head::Torispherical(R, 0.8, 0.154).Depth() / D, 0.255, 1e-3);
    EXPECT_NEAR(Head::Torispherical(R, 1.0, 0.06).Depth() / D, 0.169, 1e-3);
    EXPECT_DOUBLE_EQ(Head::Flat(R).FullVolume(), 0);
}

TEST(ShapeVolume, EveryLevelAgreesWithTheIndependentReference) {
    const ShapeDetails none{};
    const struct {
        int code;
        double H, L, third, tiltDeg;
        ShapeDetails details;
    } cases[] = {
        {19, 2000, 6000, 0, 0, none},
        {19, 2000, 6000, 0, 1.5, none},
        {20, 2000, 6000, 0, 0, none},
        {21, 3000, 5000, 0, 0, none},
        {21, 3000, 5000, 0, 4, none},
        {22, 3000, 5000, 0, 0, none},
        {23, 2000, 6000, 0, 0, none},
        {23, 2000, 6000, 0, 0.5, none},
        {24, 2000, 6000, 0, 0, none},
        {25, 2400, 7000, 0, 0, Custom(0.9, 0.12)},
        {25, 2400, 7000, 0, 2, Custom(0.6, 0.3)},
        {26, 2400, 7000, 0, 0, Custom(0.9, 0.12)},
        {26, 2400, 7000, 0, 0, Custom(0.5, 0.2)},
        {27, 2000, 6000, 800, 0, none},
        {27, 2000, 6000, 800, 2, none},
        {28, 2000, 6000, 1500, 0, none},
        // Every bottom and every top at least once.
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::Flat, 0, HeadChoice::Flat, 0)},
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::Cone, 500, HeadChoice::Sphere, 600)},
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::Sphere, 1000, HeadChoice::Ellipse, 500)},
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::Ellipse, 400, HeadChoice::Din28011, 0)},
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::Din28011, 0, HeadChoice::Din28013, 0)},
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::Din28013, 0, HeadChoice::AsmeFd, 0)},
        {29, 2000, 3000, 0, 0, Vertical(HeadChoice::AsmeFd, 0, HeadChoice::Cone, 700)},
        {30, 2000, 6000, 1500, 0, none},
        {30, 2000, 6000, 1500, 10, none},
    };
    for (const auto& c : cases) {
        const std::string what = "code " + std::to_string(c.code) + " tilt " +
                                 std::to_string(c.tiltDeg) + " bottom " +
                                 std::string(headchoice::Word(c.details.bottom)) + " top " +
                                 std::string(headchoice::Word(c.details.top));
        const Reference ref(c.code, c.H, c.L, c.third, Radians(c.tiltDeg), c.details);
        // The shape is filled in directly, without PrepareTank, so the formulas are tested apart
        // from the handling of inputs. Tilt goes in as radians.
        ExactShape shape;
        shape.code = c.code;
        shape.radius = c.H / 2;
        shape.shellLength = c.L;
        shape.headLength = c.third;
        shape.tilt = ref.tilt;
        shape.details = c.details;
        shape.maxLevel = ref.Top();
        const double full = ref.FullMm3() * 1e-9;
        // Ends the whole test, later cases included, since the levels of a shape whose heads don't
        // fit would mean nothing.
        ASSERT_TRUE(HeadsFit(shape)) << what;
        EXPECT_NEAR(ShapeMaxLevel(shape), ref.Top(), 1e-9 * ref.Top()) << what;
        EXPECT_NEAR(ShapeFullVolume(shape), full, 1e-9 * full) << what;
        for (const double t : ref.Levels()) {
            const double v = ShapeLevelVolume(shape, t);
            EXPECT_NEAR(v, ref.AtMm3(t) * 1e-9, 1e-7 * full) << what << " at " << t;
            // Lying and box tanks are point-symmetric: what is wet at t is dry at top − t.
            if (ref.body != Reference::Vertical) {
                // Compares the code with itself, so the tolerance can be far tighter than against
                // the reference. With a tilt, the symmetry needs the same head on both ends,
                // because the low head at t is matched by the raised one at top − t. A one-headed
                // code can therefore join this check only when level, as it does in the cases
                // above.
                EXPECT_NEAR(v + ShapeLevelVolume(shape, ref.Top() - t), full, 1e-12 * full)
                    << what << " at " << t;
            }
        }
    }
}

namespace {

// Third is the cone heads' length or the box's width, and the tilt is in degrees. The full volume
// is no parameter: the test that derives a dimension sets that field itself.
TankInputs Inputs(double H, double L, double third, std::int32_t step, double tiltDeg,
                  std::int32_t vessels, const ShapeDetails& details = {}) {
    return {H, L, third, step, 0, tiltDeg, vessels, details};
}

} // namespace

TEST(ShapeTables, RowsFollowTheReferenceUpToTheFullVolume) {
    const struct {
        int code;
        TankInputs in;
    } cases[] = {
        {19, Inputs(2000, 6000, 0, 10, 0, 1)},
        {19, Inputs(2000, 6000, 0, 10, 2, 3)},
        {20, Inputs(2000, 6000, 0, 20, 0, 1)},
        {21, Inputs(2400, 5000, 0, 20, 0, 2)},
        {22, Inputs(2400, 5000, 0, 20, 0, 1)},
        {23, Inputs(2000, 6000, 0, 10, 0, 1)},
        {24, Inputs(2000, 6000, 0, 10, 0, 1)},
        {25, Inputs(2000, 6000, 0, 10, 0, 1, Custom(0.9, 0.12))},
        {26, Inputs(2000, 6000, 0, 10, 0, 1, Custom(0.7, 0.2))},
        {27, Inputs(2000, 6000, 900, 10, 0, 1)},
        {27, Inputs(2000, 6000, 900, 10, 3, 2)},
        {28, Inputs(2000, 6000, 900, 10, 0, 1)},
        {29,
         Inputs(2000, 3000, 0, 20, 0, 2, Vertical(HeadChoice::Cone, 500, HeadChoice::Sphere, 400))},
        {29, Inputs(2000, 3000, 0, 20, 0, 1,
                    Vertical(HeadChoice::Din28011, 0, HeadChoice::Ellipse, 500))},
        {30, Inputs(2000, 6000, 1500, 10, 0, 1)},
        {30, Inputs(2000, 6000, 1500, 10, 5, 1)},
    };
    for (const auto& c : cases) {
        const std::string what =
            "code " + std::to_string(c.code) + " tilt " + std::to_string(c.in.tiltDeg);
        const PreparedTank p = PrepareTank(c.code, c.in);
        // The message is read only if the assertion fails, that is, only when there is no tank and
        // an error exists.
        ASSERT_TRUE(p.tank) << what << ": " << p.tank.error().message;
        EXPECT_NEAR(p.tank->tilt, Radians(c.in.tiltDeg), 1e-7) << what;
        // The tank's tilt as kept (in single precision): the reference then differs from the
        // code by no rounding of the input.
        const Reference ref(c.code, c.in.height, c.in.shellLength, c.in.headLength, p.tank->tilt,
                            c.in.details);
        // The table holds the volume of all vessels together, while the reference describes a
        // single one.
        const double vessels = c.in.vesselCount;
        const double full = vessels * ref.FullMm3() * 1e-9;
        const std::optional<CalibrationTable> table = GenerateTable(*p.tank, {});
        ASSERT_TRUE(table) << what;
        EXPECT_NEAR(table->Header().fullVolume, full, 1e-6 * full) << what;
        EXPECT_NEAR(table->Header().maxLevel, ref.Top(), 1e-6 * ref.Top()) << what;
        const int rows = table->RowCount();
        const double step = c.in.step;
        // One row for level 0 and one for each whole step up to the top. Code 27 at 3° has its top
        // at 2311.27 mm, so a step of 10 gives 231 + 1 rows. The 1e-6 keeps the last row when
        // rounding leaves the quotient just under a whole number.
        ASSERT_EQ(rows, int(std::floor(ref.Top() / step + 1e-6)) + 1) << what;
        for (int i = 0; i < rows; ++i) {
            const double level = table->Level(i);
            // Exact equality is meant: levels are whole multiples of a whole step, so a step that
            // drifted by summing roundings would show.
            ASSERT_EQ(level, i * step) << what;
            EXPECT_NEAR(table->Volume(i), vessels * ref.AtMm3(level) * 1e-9, 1e-7 * full)
                << what << " at " << level;
            if (i > 0) {
                EXPECT_GT(table->Volume(i), table->Volume(i - 1)) << what << " at " << level;
            }
        }
        // Only a top that falls on a step has a row of its own, and that row must hold the full
        // volume. It applies to the level lying tanks and the box, and to the upright tank of 500
        // + 3000 + 400 mm with its step of 20.
        if (std::fmod(ref.Top(), step) == 0) {
            EXPECT_EQ(table->Level(rows - 1), ref.Top()) << what;
            EXPECT_NEAR(table->Volume(rows - 1), full, 1e-9 * full) << what;
        }
    }
}

TEST(ShapeTables, AnUnknownDimensionIsDerivedFromTheVolume) {
    enum Unknown { Height, Shell, Third };
    const struct {
        int code;
        TankInputs in;
        Unknown unknown;
    } cases[] = {
        {19, Inputs(2000, 6000, 0, 10, 0, 1), Height},
        {23, Inputs(2000, 6000, 0, 10, 0, 1), Shell},
        {26, Inputs(2400, 5000, 0, 10, 0, 1, Custom(0.9, 0.12)), Height},
        {27, Inputs(2000, 6000, 900, 10, 0, 1), Third},
        {28, Inputs(2000, 6000, 900, 10, 0, 1), Shell},
        {29,
         Inputs(2000, 3000, 0, 10, 0, 1,
                Vertical(HeadChoice::Din28011, 0, HeadChoice::Ellipse, 500)),
         Height},
        {29,
         Inputs(2000, 3000, 0, 10, 0, 1, Vertical(HeadChoice::Sphere, 700, HeadChoice::AsmeFd, 0)),
         Shell},
        {30, Inputs(2000, 6000, 1500, 10, 3, 1), Third},
        {30, Inputs(2000, 6000, 1500, 10, 0, 1), Height},
    };
    for (const auto& c : cases) {
        const std::string what =
            "code " + std::to_string(c.code) + " unknown " + std::to_string(int(c.unknown));
        const Reference ref(c.code, c.in.height, c.in.shellLength, c.in.headLength,
                            Radians(c.in.tiltDeg), c.in.details);
        TankInputs in = c.in;
        // The volume of one vessel, which is also the total because every case here has a vessel
        // count of 1.
        in.fullVolume = ref.FullMm3() * 1e-9;
        // Points at the result field that should hold the derived dimension. It starts at the
        // height, so only the other two branches move it. Each branch also takes the known value
        // out of the inputs and leaves 0 in its place, which marks the dimension as the one to
        // find.
        double PreparedTank::*derived = &PreparedTank::derivedHeight;
        double given = 0;
        switch (c.unknown) {
        case Height:
            given = std::exchange(in.height, 0);
            break;
        case Shell:
            given = std::exchange(in.shellLength, 0);
            derived = &PreparedTank::derivedShellLength;
            break;
        case Third:
            given = std::exchange(in.headLength, 0);
            derived = &PreparedTank::derivedHeadLength;
            break;
        }
        const PreparedTank p = PrepareTank(c.code, in);
        ASSERT_TRUE(p.tank) << what << ": " << p.tank.error().message;
        EXPECT_NEAR(p.*derived, given, 0.1) << what;
    }
}

TEST(ShapeTables, HeadsThatCannotBeBuiltAreRefused) {
    // Each case breaks one rule, some by the narrowest margin: a cap of 1001 mm on a radius of
    // 1000 is refused, while the level test accepts 1000. A crown of 0.4·D is a sphere of radius
    // 800, too small to span a shell of radius 1000. The second case keeps its crown at the
    // permitted 0.5, so the blame must fall on the knuckle.
    const struct {
        const char* what;
        int code;
        TankInputs in;
        TankInputField field;
    } cases[] = {
        {"crown under D/2", 25, Inputs(2000, 6000, 0, 10, 0, 1, Custom(0.4, 0.1)),
         TankInputField::Crown},
        {"knuckle as large as the crown", 26, Inputs(2000, 6000, 0, 10, 0, 1, Custom(0.5, 0.5)),
         TankInputField::Knuckle},
        {"cap deeper than R", 29,
         Inputs(2000, 3000, 0, 10, 0, 1, Vertical(HeadChoice::Sphere, 1001, HeadChoice::Flat, 0)),
         TankInputField::BottomHeight},
        {"cone bottom with no height", 29,
         Inputs(2000, 3000, 0, 10, 0, 1, Vertical(HeadChoice::Cone, 0, HeadChoice::Flat, 0)),
         TankInputField::BottomHeight},
        {"ellipse top with no height", 29,
         Inputs(2000, 3000, 0, 10, 0, 1, Vertical(HeadChoice::Flat, 0, HeadChoice::Ellipse, 0)),
         TankInputField::TopHeight},
    };
    for (const auto& c : cases) {
        const PreparedTank p = PrepareTank(c.code, c.in);
        ASSERT_FALSE(p.tank) << c.what;
        // The error's id tells only whether radii or a height are at fault; faultyField names the
        // input itself, so both are checked.
        const bool radii = c.field == TankInputField::Crown || c.field == TankInputField::Knuckle;
        EXPECT_EQ(p.tank.error().id, radii ? rs::Id::HeadRadiiInvalid : rs::Id::HeadHeightInvalid)
            << c.what;
        EXPECT_EQ(p.faultyField, c.field) << c.what;
    }
}
