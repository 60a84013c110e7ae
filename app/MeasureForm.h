#pragma once
// The "Измерения" window: the measured points of a tank typed, pasted or loaded into a grid
// and switched on or off one by one; the tank's geometry fitted to them (one type, or every
// type ranked) with the values the user knows held; the fit handed to the main window for its
// table (optionally corrected by the residuals); and the table on show checked against the
// points within a tolerance, printed or saved as PDF. The logic is the fit module's; the
// window moves texts in and out.

#include "core/Refusal.h"
#include "fit/AcceptanceCheck.h"
#include "fit/FittedTank.h"
#include "fit/GeometryFit.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TMeasureForm;
}
class Application;
class Dialogs;
class MessageService;
class QCheckBox;
class QLabel;
class QLineEdit;
class TProgressForm;

class TMeasureForm final : public QDialog {
    Q_OBJECT
public:
    // What the window takes from the main window: the program, its messages and dialogs, how a
    // fit becomes the main window's tank and table, and the words for the tank in a report.
    struct Host {
        Application* app = nullptr;
        MessageService* messages = nullptr;
        Dialogs* dialogs = nullptr;
        std::function<void(const GeometryFit&, std::optional<PchipCurve>)> applyFit;
        std::function<QString()> tankDescription;
    };
    TMeasureForm(Host host, QWidget* parent);
    ~TMeasureForm() override;

    // The points of the grid; refused with the point number of a cell that is not a number.
    Result<std::vector<MeasuredPoint>> Points() const;
    void SetPoints(const std::vector<MeasuredPoint>& points);
    // The points switched on at the tank's levels (the fitted gauge offset added), for the
    // graph; none while the grid is empty or wrong.
    QList<QPointF> PointsOnTheCurve() const;
    // The catalogue's types in the type list, and "all types" after them.
    void ShowTankTypes();
    // The table on show changed: a check of the one before no longer holds, and goes.
    void TableReplaced();

private:
    struct ParameterRow {
        FitParameter parameter;
        QCheckBox* hold;
        QLineEdit* value;
        QLabel* result;
    };

    void PasteExecute();
    void LoadExecute();
    void AddExecute();
    void DeleteExecute();
    void ClearExecute();
    void FitExecute();
    void ApplyExecute();
    void CheckExecute();
    void PrintExecute();
    void PdfExecute();

    void AppendPoints(const std::vector<MeasuredPoint>& points);
    void PointsChanged();
    void TypeChanged();
    std::optional<FitSetup> SetupFromRows();
    // The gauge's zero above the bottom: the fitted one, else the given one, else 0.
    double PointsOffset() const;
    void ShowFit(const GeometryFit& fit, const std::vector<MeasuredPoint>& points);
    void ClearColumns(int from, int to);
    std::vector<std::string> ReportLines() const;
    void ShowRefusal(const Refusal& refusal);
    QString Number(double value, int decimals) const;
    QString FittedValueText(const FittedValue& value, int decimals) const;
    // Long work (the office reading a workbook, every type fitted) on a worker thread, the
    // progress window showing `caption` and the window taking no input meanwhile.
    template <class Work>
    auto RunWithProgress(rs::Id caption, Work&& work) -> decltype(work());

    std::unique_ptr<Ui::TMeasureForm> ui_;
    TProgressForm* progress_ = nullptr;
    Host host_;
    std::vector<ParameterRow> rows_;
    bool filling_ = false; // the grid is being filled by the window itself
    std::optional<GeometryFit> fit_;
    std::optional<TableAcceptance> acceptance_;
    // The check as it was made, for the report.
    std::vector<MeasuredPoint> checkedPoints_;
    double checkedOffset_ = 0;
    std::string checkedTolerance_;
};
