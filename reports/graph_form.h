#pragma once
// The graph window: the calibration table on show as a curve, volume over level (another
// revision of it dashed beside it when two are compared), with the level and volume under the
// pointer in the status bar. It is rebuilt from the table at each showing; Esc closes it.

#include "core/CalibrationTable.h"
#include "core/Units.h"

#include <QDialog>
#include <QLocale>
#include <memory>

namespace Ui {
class TGraphForm;
}
class QAreaSeries;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

class TGraphForm final : public QDialog {
    Q_OBJECT
public:
    // `locale` gives the separators of the readout and the axis labels.
    explicit TGraphForm(const QLocale& locale = QLocale::system(), QWidget* parent = nullptr);
    ~TGraphForm() override;

    // Titles of the left (volume) and bottom (level) axes.
    void SetAxisTitles(const QString& left, const QString& bottom);
    // The units the curves, the axes and the readout are in from the next filling (the tables
    // and the measured points are given in mm and m³).
    void SetUnits(const units::TableUnits& shown) { shown_ = shown; }

    // Replaces the curve by the table's: one point per row, X = i × step, Y = volumes[i],
    // both axes scaled to the points; and the band of the expanded uncertainty (k = 2)
    // around it, when the table knows its uncertainty.
    void FillSeries(const CalibrationTable& table);

    QChartView* Chart() const { return Chart_; }
    QLineSeries* Series() const { return Series_; }
    // The point of the curve the readout names, marked on it.
    QScatterSeries* Marker() const { return Marker_; }
    // A second table drawn beside the first, dashed (another revision of the tank's table);
    // FillSeries takes it away.
    void ShowComparedTable(const CalibrationTable& table);
    QLineSeries* ComparedSeries() const { return Compared_; }
    // Measured points drawn over the curve (level, volume); none clears them.
    void ShowMeasuredPoints(const QList<QPointF>& points);
    QScatterSeries* MeasuredPoints() const { return Measured_; }
    QAreaSeries* Band() const { return Band_; }

    // The readout for the pointer at `position` in the chart's coordinates: the level under
    // the pointer and the table's volume there (straight between the rows around it), marked
    // on the curve; outside the plot area the status bar keeps its text.
    void ChartMouseMove(const QPointF& position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FillBand(const CalibrationTable& table, const QList<QPointF>& curve);
    QList<QPointF> ShownPoints(const CalibrationTable& table) const;
    QPointF Shown(double level, double volume) const;

    std::unique_ptr<Ui::TGraphForm> ui_;
    QLocale locale_;
    QChartView* Chart_ = nullptr;
    QLineSeries* Series_ = nullptr;
    QLineSeries* Compared_ = nullptr;
    QAreaSeries* Band_ = nullptr;
    QScatterSeries* Marker_ = nullptr;
    QScatterSeries* Measured_ = nullptr;
    QList<QPointF> curve_; // the points of Series_, kept for the readout
    QValueAxis* LeftAxis_ = nullptr;
    QValueAxis* BottomAxis_ = nullptr;
    units::TableUnits shown_;
};
