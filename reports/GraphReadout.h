#pragma once
// The graph window's readout: level and volume under the pointer, each written as the chart's
// axes write their labels.

#include <QLocale>
#include <QString>

// "#,##0.###": digits in groups of three apart by the locale's group separator, at most
// three decimals after its decimal separator, none for a whole number.
QString FormatAxisValue(double value, const QLocale& locale);

// "Уровень - 1 234,5 мм  :  Объем - 12,345 куб.м";" (the stored text, its closing quote too).
QString GraphReadout(double level, double volume, const QLocale& locale);
