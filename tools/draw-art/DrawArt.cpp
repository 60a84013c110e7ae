// Draws the program's pictures: the tool-bar icons (app/icons) and the tank schematics of
// the catalogue (data/images). Run it after changing a drawing and commit the results:
//   livex-draw-art <repository folder>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>

namespace {

const QColor kInk(40, 60, 90);
const QColor kAccent(30, 120, 200);
const QColor kLiquid(120, 180, 230);
const QColor kSteel(225, 230, 238);

// ---- icons -------------------------------------------------------------------------------

using IconPainter = std::function<void(QPainter&)>;

void SaveIcon(const QString& path, int size, const IconPainter& paint) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    paint(p);
    p.end();
    image.save(path);
}

QPen Pen(const QColor& c, double w = 2.0) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Document(QPainter& p, const QColor& fill = Qt::white) {
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(fill);
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

void Gauge(QPainter& p) {
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(9, 2, 14, 10), 2, 2);
    p.drawRect(QRectF(14, 12, 4, 4));
    p.setBrush(kLiquid);
    p.drawRect(QRectF(5, 18, 22, 11));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
    p.setPen(Pen(c, 2.4));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << to + d * 1.5 << to - d * 4 + n * 3.5 << to - d * 4 - n * 3.5;
    p.setBrush(c);
    p.setPen(Pen(c, 1));
    p.drawPolygon(head);
}

void Person(QPainter& p, const QColor& c) {
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 10), 6, 6);
    QPainterPath body;
    body.moveTo(5, 29);
    body.cubicTo(5, 18, 27, 18, 27, 29);
    body.closeSubpath();
    p.drawPath(body);
}

void DrawIcons(const QString& dir) {
    QDir().mkpath(dir);
    SaveIcon(dir + "/create.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kSteel);
        p.drawRoundedRect(QRectF(5, 2, 22, 28), 3, 3);
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(8, 5, 16, 6));
        p.setBrush(kAccent);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(8 + c * 6, 14 + r * 5, 4, 3));
    });
    SaveIcon(dir + "/graph.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 2));
        p.drawLine(QPointF(5, 3), QPointF(5, 28));
        p.drawLine(QPointF(5, 28), QPointF(30, 28));
        QPainterPath curve;
        curve.moveTo(6, 27);
        curve.cubicTo(12, 26, 14, 8, 28, 5);
        p.setPen(Pen(kAccent, 2.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    });
    SaveIcon(dir + "/open.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(3, 8, 24, 19));
        p.drawRect(QRectF(3, 5, 10, 4));
        QPolygonF front;
        front << QPointF(8, 13) << QPointF(30, 13) << QPointF(26, 27) << QPointF(3, 27);
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(front);
    });
    SaveIcon(dir + "/save.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(kSteel);
        p.drawRect(QRectF(8, 18, 16, 10));
    });
    SaveIcon(dir + "/word.png", 32, [](QPainter& p) {
        Document(p);
        p.setPen(Pen(kAccent, 2.2));
        QPolygonF w;
        w << QPointF(10, 13) << QPointF(12.5, 24) << QPointF(16.5, 16) << QPointF(20.5, 24)
          << QPointF(23, 13);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(w);
    });
    SaveIcon(dir + "/print.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(kSteel);
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(11, 24), QPointF(21, 24));
        p.drawLine(QPointF(11, 27), QPointF(19, 27));
    });
    SaveIcon(dir + "/exit.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kSteel);
        p.drawRect(QRectF(4, 3, 14, 26));
        Arrow(p, QPointF(12, 16), QPointF(28, 16), QColor(200, 60, 50));
    });
    SaveIcon(dir + "/write.png", 32, [](QPainter& p) {
        Gauge(p);
        Arrow(p, QPointF(28, 2), QPointF(28, 14), kAccent);
    });
    SaveIcon(dir + "/read.png", 32, [](QPainter& p) {
        Gauge(p);
        Arrow(p, QPointF(28, 14), QPointF(28, 2), QColor(40, 150, 70));
    });
    SaveIcon(dir + "/period.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.8));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setPen(Pen(kAccent, 2.4));
        p.drawLine(QPointF(16, 16), QPointF(16, 7));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    });
    SaveIcon(dir + "/admin.png", 32, [](QPainter& p) {
        Person(p, QColor(230, 160, 60));
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(QColor(250, 210, 60));
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 2.5 : 5.5;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(25 + r * std::cos(a), 7 + r * std::sin(a));
        }
        p.drawPolygon(star);
    });
    SaveIcon(dir + "/user.png", 32, [](QPainter& p) { Person(p, kLiquid); });
    SaveIcon(dir + "/help.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        QFont f("DejaVu Sans");
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
    });
    SaveIcon(dir + "/about.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(40, 150, 70));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        QFont f("DejaVu Serif");
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "i");
    });
    SaveIcon(dir + "/homepage.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kLiquid);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 6, 13);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(5, 9), QPointF(27, 9));
        p.drawLine(QPointF(5, 23), QPointF(27, 23));
    });
    SaveIcon(dir + "/email.png", 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 7, 26, 18));
        p.setBrush(Qt::NoBrush);
        QPolygonF flap;
        flap << QPointF(3, 7) << QPointF(16, 18) << QPointF(29, 7);
        p.drawPolyline(flap);
    });
    SaveIcon(dir + "/livex.png", 128, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(kSteel);
        p.drawRoundedRect(QRectF(2, 8, 28, 18), 9, 9);
        p.save();
        p.setClipRect(QRectF(2, 18, 28, 8));
        p.setBrush(kLiquid);
        p.drawRoundedRect(QRectF(2, 8, 28, 18), 9, 9);
        p.restore();
        p.setBrush(kAccent);
        p.drawRect(QRectF(14, 2, 4, 7));
        p.setPen(Pen(kAccent, 1.4));
        p.drawLine(QPointF(16, 9), QPointF(16, 18));
    });
}

// ---- tank schematics ---------------------------------------------------------------------

enum class End { None, Flat, Cone, Sphere, Ellipse, Torispherical, PointedCone };

struct Tank {
    int code;
    End end;
    int ends; // 0, 1 or 2
    double coneAngle;
    bool sphere = false;
    bool elliptic = false;
    // Torispherical ends: crown and knuckle radii as fractions of the diameter, and the name of
    // their standard written under the tank (none for radii that come with the tank, which
    // are marked R and r instead).
    double crown = 0;
    double knuckle = 0;
    const char* standard = nullptr;
};

// Points of a head's profile from the top of a shell of radius a round to its bottom, as
// (distance out from the tangent line, distance across from the axis).
using Profile = QPolygonF;

// Centre of the crown behind the tangent line, for crown and knuckle radii R and k.
double CrownCentreBehind(double a, double R, double k) {
    return std::sqrt((R - k) * (R - k) - (a - k) * (a - k));
}

double TorisphericalDepth(double a, double R, double k) {
    return R - CrownCentreBehind(a, R, k);
}

// The knuckle arcs run from the shell to where they meet the crown at angle phi from the
// axis; the crown spans the rest.
Profile TorisphericalProfile(double a, double R, double k) {
    const double behind = CrownCentreBehind(a, R, k);
    const double phi = std::atan2(a - k, behind);
    constexpr int kSteps = 24;
    Profile points;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = std::numbers::pi / 2 - (std::numbers::pi / 2 - phi) * i / kSteps;
        points << QPointF(k * std::cos(t), -(a - k) - k * std::sin(t));
    }
    for (int i = 1; i < 2 * kSteps; ++i) {
        const double t = phi - 2 * phi * i / (2 * kSteps);
        points << QPointF(-behind + R * std::cos(t), -R * std::sin(t));
    }
    for (int i = 0; i <= kSteps; ++i) {
        const double t = -phi - (std::numbers::pi / 2 - phi) * i / kSteps;
        points << QPointF(k * std::cos(t), (a - k) - k * std::sin(t));
    }
    return points;
}

Profile PointedConeProfile(double a, double depth) {
    return Profile{{QPointF(0, -a), QPointF(depth, 0), QPointF(0, a)}};
}

void DimensionV(QPainter& p, double x, double y1, double y2, const QString& label) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(x, y1), QPointF(x, y2));
    for (double y : {y1, y2}) {
        const double d = y == y1 ? 1 : -1;
        QPolygonF head;
        head << QPointF(x, y) << QPointF(x - 3, y + 7 * d) << QPointF(x + 3, y + 7 * d);
        p.setBrush(kInk);
        p.drawPolygon(head);
    }
    p.drawText(QRectF(x + 3, (y1 + y2) / 2 - 9, 30, 18), Qt::AlignLeft | Qt::AlignVCenter, label);
}

void DimensionH(QPainter& p, double x1, double x2, double y, const QString& label) {
    p.setPen(QPen(kInk, 1));
    // A span too short for two arrowheads inside gets them outside, pointing in.
    const bool outside = x2 - x1 < 20;
    const double reach = outside ? 9 : 0;
    p.drawLine(QPointF(x1 - reach, y), QPointF(x2 + reach, y));
    for (double x : {x1, x2}) {
        const double d = (x == x1 ? 1 : -1) * (outside ? -1 : 1);
        QPolygonF head;
        head << QPointF(x, y) << QPointF(x + 7 * d, y - 3) << QPointF(x + 7 * d, y + 3);
        p.setBrush(kInk);
        p.drawPolygon(head);
    }
    p.drawText(QRectF(x1 - 20, y - 18, x2 - x1 + 40, 16), Qt::AlignCenter, label);
}

// A radius from its centre to the curve, with an arrowhead at the curve; its letter sits
// `above` pixels over the middle of the line, or at `labelAt` when given.
void Radius(QPainter& p, QPointF centre, QPointF onCurve, const QString& label, double above,
            std::optional<QPointF> labelAt = std::nullopt) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(centre, onCurve);
    const QPointF d =
        (onCurve - centre) / std::hypot(onCurve.x() - centre.x(), onCurve.y() - centre.y());
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << onCurve << onCurve - d * 7 + n * 3 << onCurve - d * 7 - n * 3;
    p.setBrush(kInk);
    p.drawPolygon(head);
    p.drawEllipse(centre, 1.5, 1.5);
    const QPointF at = labelAt.value_or((centre + onCurve) / 2 + QPointF(0, above));
    p.drawText(QRectF(at.x() - 10, at.y() - 9, 20, 18), Qt::AlignCenter, label);
}

// Radius of the flat face that truncates a cone end, and the end's length along the axis, for
// a shell of half height r. The flanks keep the angle they have at the apex (half the apex
// angle to the axis), so a blunt cone (140°) is short and a sharp one (45°) long; the face is
// a fixed part of the radius until the end would grow longer than kMaxConeDepth, after which
// the sharp cones are cut off at that length with a larger face.
constexpr double kConeFace = 0.3;
constexpr double kMaxConeDepth = 50;

double ConeFace(double r, double depth, double coneAngle) {
    return r - depth * std::tan(qDegreesToRadians(coneAngle / 2));
}

double ConeDepth(double r, double coneAngle) {
    const double full = (r - kConeFace * r) / std::tan(qDegreesToRadians(coneAngle / 2));
    return std::min(full, kMaxConeDepth);
}

// Outline of one end cap attached at x (facing outward by `dir`), for a shell of half height r.
void EndCap(QPainterPath& path, End end, double x, double cy, double r, double depth, double dir,
            double coneAngle, double crown = 0, double knuckle = 0) {
    switch (end) {
    case End::Cone: {
        const double face = ConeFace(r, depth, coneAngle);
        path.lineTo(x + dir * depth, cy - face);
        path.lineTo(x + dir * depth, cy + face);
        path.lineTo(x, cy + r);
        break;
    }
    case End::Sphere:
    case End::Ellipse: {
        const double bulge = end == End::Sphere ? depth : depth * 1.1;
        const double k = end == End::Sphere ? 0.45 : 0.55;
        path.cubicTo(x + dir * bulge * k * 1.6, cy - r, x + dir * bulge, cy - r * k,
                     x + dir * bulge, cy);
        path.cubicTo(x + dir * bulge, cy + r * k, x + dir * bulge * k * 1.6, cy + r, x, cy + r);
        break;
    }
    case End::Torispherical:
    case End::PointedCone: {
        const Profile profile = end == End::PointedCone ? PointedConeProfile(r, depth)
                                                        : TorisphericalProfile(r, crown, knuckle);
        for (qsizetype i = 1; i < profile.size(); ++i)
            path.lineTo(x + dir * profile[i].x(), cy + profile[i].y());
        break;
    }
    default:
        path.lineTo(x, cy + r);
        break;
    }
}

void DrawTank(const QString& path, const Tank& t) {
    QImage image(266, 153, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setItalic(true);
    p.setFont(font);

    const double cy = 78;
    const double r = 48;
    if (t.sphere) {
        QRectF ball(133 - r * 1.15, cy - r * 1.15, r * 2.3, r * 2.3);
        p.setPen(QPen(kInk, 2));
        p.setBrush(kSteel);
        p.drawEllipse(ball);
        p.save();
        p.setClipRect(QRectF(0, cy + 10, 266, 153));
        p.setBrush(kLiquid);
        p.drawEllipse(ball);
        p.restore();
        DimensionV(p, 133 + r * 1.15 + 14, ball.top(), ball.bottom(), "H");
        return void(image.save(path));
    }
    const double crown = t.crown * 2 * r;
    const double knuckle = t.knuckle * 2 * r;
    const double depth = t.end == End::Flat || t.end == End::None ? 0
                         : t.end == End::Cone                     ? ConeDepth(r, t.coneAngle)
                         : t.end == End::PointedCone              ? kMaxConeDepth
                         : t.end == End::Torispherical ? TorisphericalDepth(r, crown, knuckle)
                                                       : 30;
    // A cone end reaches to 230, with its angle written beside it; the others to 210.
    const bool coneLike = t.end == End::Cone || t.end == End::PointedCone;
    const double left = t.ends == 2 ? 36 + depth : 36;
    const double right = (coneLike ? 230 : 210) - depth;
    QPainterPath outline;
    outline.moveTo(left, cy - r);
    outline.lineTo(right, cy - r);
    EndCap(outline, t.end, right, cy, r, depth, +1, t.coneAngle, crown, knuckle);
    outline.lineTo(left, cy + r);
    if (t.ends == 2) {
        // Mirror of the right cap, drawn upward.
        QPainterPath cap;
        cap.moveTo(left, cy - r);
        EndCap(cap, t.end, left, cy, r, depth, -1, t.coneAngle, crown, knuckle);
        outline.connectPath(cap.toReversed());
    } else {
        outline.lineTo(left, cy - r);
    }
    outline.closeSubpath();
    p.setPen(QPen(kInk, 2));
    p.setBrush(kSteel);
    p.drawPath(outline);
    p.save();
    p.setClipRect(QRectF(0, cy + 8, 266, 153));
    p.setBrush(kLiquid);
    p.drawPath(outline);
    p.restore();
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawLine(QPointF(left, cy - r), QPointF(left, cy + r));
    p.drawLine(QPointF(right, cy - r), QPointF(right, cy + r));

    DimensionH(p, left, right, cy - r - 8, "L");
    // A torispherical end's depth follows from its radii: it has no L1 to show.
    if (depth > 0 && t.end != End::Torispherical)
        DimensionH(p, right, right + depth, cy + r + 18, "L1");
    if (t.end == End::Torispherical) {
        p.setPen(kInk);
        if (t.standard) {
            p.drawText(QRectF(left, cy + r + 4, right - left, 18), Qt::AlignCenter, t.standard);
        } else {
            // The radii of the right end: the crown's from its centre on the axis, the
            // knuckle's from its centre near the top of the shell.
            const double behind = CrownCentreBehind(r, crown, knuckle);
            Radius(p, QPointF(right - behind, cy), QPointF(right + depth, cy), "R", -10);
            const double a = qDegreesToRadians(50.0);
            const QPointF centre(right, cy - r + knuckle);
            const QPointF onKnuckle =
                centre + QPointF(knuckle * std::cos(a), -knuckle * std::sin(a));
            Radius(p, centre, onKnuckle, "r", 0, onKnuckle + QPointF(9, -8));
        }
    }
    DimensionV(p, 16, cy - r, cy + r, "H");
    if (t.elliptic) {
        QRectF ellipse(224, cy - r, 34, 2 * r);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kSteel);
        p.drawEllipse(ellipse);
        DimensionH(p, 224, 258, cy + r + 18, "W");
    }
    if (t.end == End::Cone) {
        // The apex angle beside the face of the right end.
        p.setPen(kInk);
        p.drawText(QRectF(right + depth + 3, cy - 9, 266 - (right + depth + 3), 18),
                   Qt::AlignLeft | Qt::AlignVCenter, QString("%1°").arg(t.coneAngle));
    }
    image.save(path);
}

// A white picture of the size DrawTank draws.
QImage TankImage() {
    QImage image(266, 153, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Smooth lines and the italic lettering of the dimensions, as DrawTank has them.
void StartPainting(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setItalic(true);
    p.setFont(font);
}

// The outline in steel with the liquid below `level`.
void Fill(QPainter& p, const QPainterPath& outline, double level) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kSteel);
    p.drawPath(outline);
    p.save();
    p.setClipRect(QRectF(0, level, 266, 153));
    p.setBrush(kLiquid);
    p.drawPath(outline);
    p.restore();
}

// A dimension along any direction, its letter `offset` beyond the middle of the line.
void DimensionAlong(QPainter& p, QPointF from, QPointF to, const QString& label, QPointF offset) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    for (const auto& [tip, inward] : {std::pair{from, d}, std::pair{to, -d}}) {
        QPolygonF head;
        head << tip << tip + inward * 7 + n * 3 << tip + inward * 7 - n * 3;
        p.setBrush(kInk);
        p.drawPolygon(head);
    }
    const QPointF at = (from + to) / 2 + offset;
    p.drawText(QRectF(at.x() - 15, at.y() - 9, 30, 18), Qt::AlignCenter, label);
}

// The vertical cylinder, drawn with one of the bottoms and tops it may have: a dished
// (DIN 28011) bottom and a cone top. Its diameter is the input H, the shell's height L; the
// dashed line under the bottom is where levels start.
void DrawVerticalTank(const QString& path) {
    QImage image = TankImage();
    QPainter p(&image);
    StartPainting(p);
    const double cx = 118;
    const double a = 48;
    const double coneHeight = 22;
    const double crown = 2 * a;
    const double knuckle = 0.1 * 2 * a;
    const double dish = TorisphericalDepth(a, crown, knuckle);
    const double top = 8 + coneHeight;
    const double bottom = 145 - dish;

    // Round from the top of the shell's left side: the cone, the right side, the bottom.
    QPainterPath outline;
    outline.moveTo(cx - a, top);
    outline.lineTo(cx, top - coneHeight);
    outline.lineTo(cx + a, top);
    outline.lineTo(cx + a, bottom);
    const Profile dished = TorisphericalProfile(a, crown, knuckle);
    for (qsizetype i = dished.size() - 2; i >= 0; --i)
        outline.lineTo(cx + dished[i].y(), bottom + dished[i].x());
    outline.closeSubpath();
    Fill(p, outline, 88);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawLine(QPointF(cx - a, top), QPointF(cx + a, top));
    p.drawLine(QPointF(cx - a, bottom), QPointF(cx + a, bottom));
    p.drawLine(QPointF(cx - a - 24, bottom + dish), QPointF(cx + 8, bottom + dish));
    p.setPen(kInk);
    p.drawText(QRectF(cx - a - 40, bottom + dish - 9, 14, 18), Qt::AlignRight | Qt::AlignVCenter,
               "0");

    DimensionH(p, cx - a, cx + a, top + 24, "H = D");
    DimensionV(p, cx + a + 14, top, bottom, "L");
    image.save(path);
}

// The rectangular tank in an oblique view: the front face L by H, the depth W running back
// up to the right, the hidden edges dashed.
void DrawBox(const QString& path) {
    QImage image = TankImage();
    QPainter p(&image);
    StartPainting(p);
    const QRectF front(36, 36, 156, 78);
    const QPointF back(40, -26);
    const double level = 80;

    p.setPen(QPen(kInk, 2));
    p.setBrush(kSteel);
    QPolygonF topFace;
    topFace << front.topLeft() << front.topLeft() + back << front.topRight() + back
            << front.topRight();
    p.drawPolygon(topFace);
    QPolygonF side;
    side << front.topRight() << front.topRight() + back << front.bottomRight() + back
         << front.bottomRight();
    p.drawPolygon(side);
    // The liquid on the side face, its surface unlined as on the front; the edges go over it.
    QPolygonF wetSide;
    wetSide << QPointF(front.right(), level) << QPointF(front.right(), level) + back
            << front.bottomRight() + back << front.bottomRight();
    p.setPen(Qt::NoPen);
    p.setBrush(kLiquid);
    p.drawPolygon(wetSide);
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(side);
    QPainterPath face;
    face.addRect(front);
    Fill(p, face, level);

    p.setPen(QPen(kInk, 1, Qt::DashLine));
    const QPointF hidden = front.bottomLeft() + back;
    p.drawLine(hidden, front.bottomLeft());
    p.drawLine(hidden, front.topLeft() + back);
    p.drawLine(hidden, front.bottomRight() + back);

    DimensionV(p, 16, front.top(), front.bottom(), "H");
    // L under the front face, its letter below the line as there is no room above it.
    DimensionH(p, front.left(), front.right(), front.bottom() + 12, "");
    p.drawText(QRectF(front.left(), front.bottom() + 13, front.width(), 16), Qt::AlignCenter, "L");
    const QPointF out = QPointF(-back.y(), back.x()) / std::hypot(back.x(), back.y()) * 10;
    DimensionAlong(p, front.bottomRight() + out, front.bottomRight() + back + out, "W", out * 1.2);
    image.save(path);
}

void DrawTanks(const QString& dir) {
    QDir().mkpath(dir);
    const Tank tanks[] = {
        {0, End::Flat, 2, 0},    {1, End::Cone, 2, 140},     {2, End::Sphere, 2, 0},
        {3, End::Ellipse, 2, 0}, {4, End::None, 0, 0, true}, {5, End::Flat, 2, 0, false, true},
        {6, End::Ellipse, 1, 0}, {7, End::Cone, 1, 140},     {8, End::Sphere, 1, 0},
        {9, End::Cone, 2, 90},   {10, End::Cone, 1, 90},     {11, End::Cone, 2, 75},
        {12, End::Cone, 1, 75},  {13, End::Cone, 2, 60},     {14, End::Cone, 1, 60},
        {15, End::Cone, 2, 45},  {16, End::Cone, 1, 45},     {17, End::Cone, 2, 120},
        {18, End::Cone, 1, 120},
    };
    // Torispherical heads and cones to a point, drawn in the same frame.
    const Tank laterKinds[] = {
        {19, End::Torispherical, 2, 0, false, false, 1.0, 0.1, "DIN 28011"},
        {20, End::Torispherical, 1, 0, false, false, 1.0, 0.1, "DIN 28011"},
        {21, End::Torispherical, 2, 0, false, false, 0.8, 0.154, "DIN 28013"},
        {22, End::Torispherical, 1, 0, false, false, 0.8, 0.154, "DIN 28013"},
        {23, End::Torispherical, 2, 0, false, false, 1.0, 0.06, "ASME F&D"},
        {24, End::Torispherical, 1, 0, false, false, 1.0, 0.06, "ASME F&D"},
        // Radii of the tank's own: drawn as a head between the standards' ones.
        {25, End::Torispherical, 2, 0, false, false, 0.9, 0.15},
        {26, End::Torispherical, 1, 0, false, false, 0.9, 0.15},
        {27, End::PointedCone, 2, 0},
        {28, End::PointedCone, 1, 0},
    };
    const auto name = [&dir](int code) {
        return QString("%1/type%2.png").arg(dir).arg(code, 2, 10, QChar('0'));
    };
    for (const Tank& t : tanks)
        DrawTank(name(t.code), t);
    for (const Tank& t : laterKinds)
        DrawTank(name(t.code), t);
    DrawVerticalTank(name(29));
    DrawBox(name(30));
    QImage white(266, 153, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.save(dir + "/white.bmp");
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: livex-draw-art <repository folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    DrawIcons(root + "/app/icons");
    DrawTanks(root + "/data/images");
    return 0;
}
