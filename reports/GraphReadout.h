#pragma once
// The graph window's readout: level and volume under the pointer, each written as the chart's
// axes write their labels.

#include "core/Units.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <optional>

// "#,##0.###": digits in groups of three apart by the locale's group separator, at most
// three decimals after its decimal separator, none for a whole number.
QString FormatAxisValue(double value, const QLocale& locale);

// The curve's volume at `level`: straight between the points around it (the points in
// ascending level), the end point's beyond either end; none for no points.
std::optional<double> CurveVolumeAt(const QList<QPointF>& points, double level);

// "Уровень - 1 234,5 мм  :  Объем - 12,345 куб.м";" (the stored text, its closing quote too);
// in other `shown` units the numbers are in those units and the text names them.
QString GraphReadout(double level, double volume, const QLocale& locale,
                     const units::TableUnits& shown = {});
