/*
 * Finds the curve's volume at a level and writes level and volume as the readout's text. Numbers
 * are turned into whole thousandths before any digit is written, then grouped and joined with the
 * locale's separators. The two finished strings fill one of two stored texts, chosen by whether
 * the shown units are the base ones.
 */
#include "reports/GraphReadout.h"

#include "core/Interpolate.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>

QString FormatAxisValue(double value, const QLocale& locale) {
    // Rounding once, before the split, lets a carry reach the whole part: 1234.9996 becomes
    // 1235000, so no decimals remain.
    const long long thousandths = std::llround(std::fabs(value) * 1000.0);
    const QString digits = QString::number(thousandths / 1000);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counted from the right: 1234567 gets separators before indexes 1 and 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += locale.groupSeparator();
        text += digits[i];
    }
    if (const long long fraction = thousandths % 1000; fraction != 0) {
        // The padding keeps inner zeros: 1.05 leaves 50, written "050" and trimmed to "05".
        QString decimals = QStringLiteral("%1").arg(fraction, 3, 10, QChar('0'));
        while (decimals.endsWith(QChar('0')))
            decimals.chop(1);
        text += locale.decimalPoint() + decimals;
    }
    // A value that rounds to zero carries no sign.
    return value < 0 && thousandths != 0 ? locale.negativeSign() + text : text;
}

std::optional<double> CurveVolumeAt(const QList<QPointF>& points, double level) {
    if (points.isEmpty())
        return std::nullopt;
    const auto above = std::ranges::lower_bound(points, level, {}, &QPointF::x);
    // The search gives the first point not below the level, so the first point's own level also
    // ends here.
    if (above == points.cbegin())
        return points.front().y();
    if (above == points.cend())
        return points.back().y();
    const QPointF& high = *above;
    const QPointF& low = *(above - 1);
    if (high.x() == low.x())
        return high.y();
    return LinearAt(level, low.x(), low.y(), high.x(), high.y());
}

QString GraphReadout(double level, double volume, const QLocale& locale,
                     const units::TableUnits& shown) {
    const std::string levelText = FormatAxisValue(level, locale).toStdString();
    const std::string volumeText = FormatAxisValue(volume, locale).toStdString();
    if (shown.IsBase())
        return QString::fromStdString(rs::Format(rs::Id::GraphReadout, {levelText, volumeText}));
    return QString::fromStdString(
        rs::Format(rs::Id::GraphReadoutInUnits, {levelText, units::Symbol(shown.level), volumeText,
                                                 units::Symbol(shown.volume)}));
}
