/*
 * Builds the chart window once, then refills its series from tables and turns pointer moves into a
 * marker and a status text. Tables and measured points pass through one conversion into the shown
 * units, so the series, the axes and the kept copy of the curve agree. Filling the curve also
 * clears the compared table and the marker and sets the axes, so a second table has to be shown
 * after it. A mouse move over the view is mapped to the chart, looked up in the kept curve and
 * written out as the readout.
 */
#include "reports/graph_form.h"

#include "reports/GraphReadout.h"
#include "ui_graph_form.h"

#include <QAreaSeries>
#include <QChartView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// A round label interval giving about five labels over `span`: 1, 2 or 5 times a power of ten.
double LabelInterval(double span) {
    // The span must be above zero for the logarithm. A span of 1234 gives 246.8, which is 2.468
    // times 100, so the interval is 500; a span of 3000 gives 6 times 100 and moves up to 1000.
    const double raw = span / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    return (fraction <= 1.0 ? 1.0 : fraction <= 2.0 ? 2.0 : fraction <= 5.0 ? 5.0 : 10.0) * power;
}

// The axis spans exactly the values from `low` to `high` (a single value gets a unit either
// side), with its labels on round numbers.
void ScaleAxis(QValueAxis* axis, double low, double high) {
    if (low == high) {
        low -= 1.0;
        high += 1.0;
    }
    axis->setRange(low, high);
    // Ticks are counted from 0 and not from the low end, so they fall on multiples of the
    // interval: a range from 130 to 1364 is labelled at 500 and 1000.
    axis->setTickAnchor(0.0);
    axis->setTickInterval(LabelInterval(high - low));
}

} // namespace

TGraphForm::TGraphForm(const QLocale& locale, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TGraphForm>()), locale_(locale) {
    // This has to come before FormCreate, which puts the chart into the panel and layout made
    // here.
    ui_->setupUi(this);
    setFixedSize(494, 375);
    FormCreate();
}

TGraphForm::~TGraphForm() = default;

// The chart takes ownership of the series and axes added to it, and the view takes the chart. The
// members are plain pointers into that tree, kept for later refilling and not to be deleted.
void TGraphForm::FormCreate() {
    auto* chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundPen(QPen(Qt::black));
    chart->setPlotAreaBackgroundVisible(true);
    QFont titleFont = chart->titleFont();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(Qt::black);
    chart->legend()->hide();
    chart->setLocalizeNumbers(true);
    chart->setLocale(locale_);

    // The band of the table's expanded uncertainty, under the curve.
    // An area series does not own its edges: the window does.
    Band_ = new QAreaSeries(new QLineSeries(this), new QLineSeries(this));
    Band_->setPen(QPen(QColor(120, 150, 200), 1));
    Band_->setBrush(QColor(170, 200, 240));
    chart->addSeries(Band_);
    Series_ = new QLineSeries;
    Series_->setPen(QPen(Qt::black, 2));
    chart->addSeries(Series_);
    Compared_ = new QLineSeries;
    Compared_->setPen(QPen(QColor(200, 60, 0), 2, Qt::DashLine));
    chart->addSeries(Compared_);
    Measured_ = new QScatterSeries;
    Measured_->setMarkerSize(7);
    Measured_->setColor(QColor(0, 90, 200));
    Measured_->setBorderColor(QColor(0, 90, 200));
    chart->addSeries(Measured_);
    Marker_ = new QScatterSeries;
    Marker_->setMarkerSize(8);
    Marker_->setColor(Qt::red);
    Marker_->setBorderColor(Qt::red);
    chart->addSeries(Marker_);

    // Only the left and bottom axes: no right or top axis is added.
    LeftAxis_ = new QValueAxis;
    BottomAxis_ = new QValueAxis;
    for (QValueAxis* axis : {LeftAxis_, BottomAxis_}) {
        // Shortest form, in the locale's separators (the chart localises only formats with a
        // precision).
        axis->setLabelFormat(QStringLiteral("%.10g"));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTitleBrush(Qt::black);
        axis->setLabelsBrush(Qt::black);
    }
    chart->addAxis(LeftAxis_, Qt::AlignLeft);
    chart->addAxis(BottomAxis_, Qt::AlignBottom);
    // A series can be attached to an axis only once both belong to the chart, so this follows all
    // the addSeries and addAxis calls.
    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{Band_, Series_, Compared_, Measured_, Marker_}) {
        series->attachAxis(LeftAxis_);
        series->attachAxis(BottomAxis_);
    }

    Chart_ = new QChartView(chart, ui_->GrPanel);
    Chart_->setObjectName(QStringLiteral("Chart"));
    Chart_->setFrameShape(QFrame::NoFrame);
    Chart_->setBackgroundBrush(Qt::white);
    ui_->GrPanelLayout->insertWidget(0, Chart_, 1);
    // Without tracking, move events would come only while a button is held. The filter sits on the
    // viewport because that is the widget that receives the mouse events of the view.
    Chart_->viewport()->setMouseTracking(true);
    Chart_->viewport()->installEventFilter(this);
}

void TGraphForm::SetAxisTitles(const QString& left, const QString& bottom) {
    LeftAxis_->setTitleText(left);
    BottomAxis_->setTitleText(bottom);
}

// Uses the units set at the time of the call. SetUnits converts nothing already drawn, so after a
// change of units each series has to be filled again.
QPointF TGraphForm::Shown(double level, double volume) const {
    return {units::FromMillimetres(level, shown_.level),
            units::FromCubicMetres(volume, shown_.volume)};
}

QList<QPointF> TGraphForm::ShownPoints(const CalibrationTable& table) const {
    QList<QPointF> points;
    points.reserve(table.RowCount());
    // Each row at its own level: a table opened from a file may start above 0.
    for (const TablePoint& point : table.Points())
        points.append(Shown(point.level, point.volume));
    return points;
}

void TGraphForm::FillSeries(const CalibrationTable& table) {
    const QList<QPointF> points = ShownPoints(table);
    // One replace redraws once, so even 25005 points show at once.
    Series_->replace(points);
    Compared_->clear();
    Marker_->clear();
    // Stored before the early return, so an empty table also empties the readout's curve. In that
    // case the axes keep their previous range.
    curve_ = points;
    FillBand(table, points);
    if (points.isEmpty())
        return;
    const auto [low, high] =
        std::minmax_element(points.cbegin(), points.cend(),
                            [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // The level range comes from the end points, which relies on the rows being in ascending
    // level; the volume range is searched for instead.
    ScaleAxis(BottomAxis_, points.first().x(), points.last().x());
    ScaleAxis(LeftAxis_, low->y(), high->y());
}

void TGraphForm::FillBand(const CalibrationTable& table, const QList<QPointF>& curve) {
    QList<QPointF> upper, lower;
    // With fewer uncertainties than points both lists stay empty, and the replacements below then
    // remove any earlier band.
    if (table.Uncertainties().size() >= static_cast<std::size_t>(curve.size())) {
        // The band changes slowly along the level: a few hundred points draw it.
        const qsizetype every = std::max<qsizetype>(1, curve.size() / 500);
        // Fewer than 1000 points are all used. For 25005 points the step is 50, which leaves 501
        // on each edge.
        for (qsizetype i = 0; i < curve.size(); i += every) {
            // Twice the stored uncertainty is the half-width: a stored 0.05 puts the edges 0.1 m³
            // above and below the curve, converted to the shown unit.
            const double expanded = units::FromCubicMetres(
                2.0 * table.Uncertainties()[static_cast<std::size_t>(i)], shown_.volume);
            upper.append(curve[i] + QPointF(0, expanded));
            lower.append(curve[i] - QPointF(0, expanded));
        }
    }
    Band_->upperSeries()->replace(upper);
    Band_->lowerSeries()->replace(lower);
}

// The axes keep the range of the main curve; only the dashed series changes.
void TGraphForm::ShowComparedTable(const CalibrationTable& table) {
    Compared_->replace(ShownPoints(table));
}

void TGraphForm::ShowMeasuredPoints(const QList<QPointF>& points) {
    QList<QPointF> shown;
    shown.reserve(points.size());
    for (const QPointF& point : points)
        shown.append(Shown(point.x(), point.y()));
    Measured_->replace(shown);
}

void TGraphForm::ChartMouseMove(const QPointF& position) {
    QChart* chart = Chart_->chart();
    if (!chart->plotArea().contains(position))
        return;
    // The result is already in the shown units, as the axes are, so neither the lookup nor the
    // readout converts it again.
    const QPointF value = chart->mapToValue(position, Series_);
    // The pointer's height matters only when there is no curve; otherwise the marker sits on the
    // curve at the pointer's level.
    const double volume = CurveVolumeAt(curve_, value.x()).value_or(value.y());
    Marker_->replace({QPointF(value.x(), volume)});
    ui_->StatusBar->showMessage(GraphReadout(value.x(), volume, locale_, shown_));
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart_->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The position goes from the viewport to the scene and from there to the chart, the
        // coordinates in which the plot area is given.
        ChartMouseMove(Chart_->chart()->mapFromScene(Chart_->mapToScene(position)));
    }
    // The move is passed on, not consumed, so the chart view still handles it.
    return QDialog::eventFilter(watched, event);
}
