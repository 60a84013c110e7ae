#pragma once
// How number texts of the table are written: the locale's decimal separator and the
// decimals of the volume and K columns (KPrecision).

struct TableTextStyle {
    char decimalSeparator;
    int kPrecision;
};
