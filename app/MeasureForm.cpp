/*
 * Moves numbers between a grid of measured points and the code that fits, checks and reports them.
 * Points() parses the grid's text afresh for each fit and check. A fit is kept in fit_, a check in
 * acceptance_ together with copies of what was checked. PointsChanged() drops both when an input
 * cell changes, and filling_ keeps the window's own writes from setting that off. ApplyExecute()
 * needs a fit first, PrintExecute() and PdfExecute() a check; a new fit drops the check, but a
 * check leaves the fit alone.
 */
#include "app/MeasureForm.h"

#include "app/BackgroundWork.h"
#include "app/Dialogs.h"
#include "app/MessageService.h"
#include "app/RsQt.h"
#include "application/Application.h"
#include "calc/TankKind.h"
#include "core/NumberText.h"
#include "fit/AcceptanceReport.h"
#include "fit/FitVerdict.h"
#include "fit/TableUncertainty.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPrinter.h"
#include "ui_measure.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>

namespace {

// Grid column indexes, whose order carries meaning: columns up to Volume are the user's input, and
// the rest are results. ClearColumns() is given ranges that end at Verdict, so a new result column
// must go inside the range that should clear it.
enum Column {
    On,
    Level,
    Volume,
    ResidualLitres,
    ResidualPercent,
    ModelUncertainty,
    TableVolume,
    Deviation,
    Verdict
};

const QColor kFaulty(255, 205, 205);

// A cell that does not exist and one whose text does not parse both come back empty, so Points()
// treats them alike.
std::optional<double> CellNumber(const QTableWidgetItem* item) {
    if (!item)
        return std::nullopt;
    const auto value = numtext::ParseAnySeparator(item->text().toStdString());
    return value ? std::optional(double(*value)) : std::nullopt;
}

// The box that switches a point on or off.
QTableWidgetItem* OnItem(bool enabled) {
    auto* on = new QTableWidgetItem;
    // Without the editable flag the cell can be ticked but no text can be typed beside the box.
    on->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    on->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
    return on;
}

// Makes a read-only cell. The item has no owner until setItem() hands it to the table, which then
// deletes it.
QTableWidgetItem* ResultItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// host.app must be set already, as the ShowTankTypes() call at the end reads the catalogue through
// it.
TMeasureForm::TMeasureForm(Host host, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TMeasureForm>()), host_(std::move(host)) {
    ui_->setupUi(this);
    // The table that ties each fit parameter to its widgets. It can be filled only after setupUi()
    // has created them; enabling, holding and showing values all loop over it.
    rows_ = {
        {FitParameter::Height, ui_->HoldHeight, ui_->ValueHeight, ui_->ResultHeight},
        {FitParameter::ShellLength, ui_->HoldShellLength, ui_->ValueShellLength,
         ui_->ResultShellLength},
        {FitParameter::EndLength, ui_->HoldEndLength, ui_->ValueEndLength, ui_->ResultEndLength},
        {FitParameter::Tilt, ui_->HoldTilt, ui_->ValueTilt, ui_->ResultTilt},
        {FitParameter::LevelOffset, ui_->HoldLevelOffset, ui_->ValueLevelOffset,
         ui_->ResultLevelOffset},
        {FitParameter::DeadVolume, ui_->HoldDeadVolume, ui_->ValueDeadVolume,
         ui_->ResultDeadVolume},
    };
    ui_->Points->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->Points->verticalHeader()->setVisible(false);

    // Ctrl+V in the grid pastes points as the button does.
    auto* paste = new QAction(this);
    paste->setShortcut(QKeySequence::Paste);
    // Limits the shortcut to the grid and its children, so that Ctrl+V in the tolerance or value
    // fields still pastes plain text there.
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui_->Points->addAction(paste);
    connect(paste, &QAction::triggered, this, &TMeasureForm::PasteExecute);

    connect(ui_->PasteButton, &QPushButton::clicked, this, &TMeasureForm::PasteExecute);
    connect(ui_->LoadButton, &QPushButton::clicked, this, &TMeasureForm::LoadExecute);
    connect(ui_->AddButton, &QPushButton::clicked, this, &TMeasureForm::AddExecute);
    connect(ui_->DeleteButton, &QPushButton::clicked, this, &TMeasureForm::DeleteExecute);
    connect(ui_->ClearButton, &QPushButton::clicked, this, &TMeasureForm::ClearExecute);
    connect(ui_->FitButton, &QPushButton::clicked, this, &TMeasureForm::FitExecute);
    connect(ui_->ApplyButton, &QPushButton::clicked, this, &TMeasureForm::ApplyExecute);
    connect(ui_->CheckButton, &QPushButton::clicked, this, &TMeasureForm::CheckExecute);
    connect(ui_->PrintButton, &QPushButton::clicked, this, &TMeasureForm::PrintExecute);
    connect(ui_->PdfButton, &QPushButton::clicked, this, &TMeasureForm::PdfExecute);
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // itemChanged comes for ticked boxes as well as for typed text, and for cells set by code too.
    // The filling_ test drops the window's own writes, and the column test drops the result
    // columns.
    connect(ui_->Points, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() <= Volume)
            PointsChanged();
    });
    connect(ui_->FitTypeCombo, &QComboBox::currentIndexChanged, this, &TMeasureForm::TypeChanged);
    ShowTankTypes();
}

// Defined here, where ui_measure.h has made Ui::TMeasureForm complete; unique_ptr cannot delete
// the type that the header only declares.
TMeasureForm::~TMeasureForm() = default;

// Refills the list and keeps the selection by position, not by type code. A list with no selection
// yet gives -1, which becomes 0, the first entry.
void TMeasureForm::ShowTankTypes() {
    const int chosen = ui_->FitTypeCombo->currentIndex();
    QStringList names;
    for (const TankType& type : host_.app->tankTypes())
        names << QString::fromStdString(type.name);
    // Goes last, so its index equals the number of types and falls outside the range test by which
    // TypeChanged() and FitExecute() recognise a single type.
    names << RsQ(rs::Id::FitAllTypes);
    ui_->FitTypeCombo->clear();
    ui_->FitTypeCombo->addItems(names);
    ui_->FitTypeCombo->setCurrentIndex(std::max(chosen, 0));
    // setCurrentIndex() sends no signal when the index stays the same, so the rows are brought up
    // to date directly.
    TypeChanged();
}

// Disables the rows that the chosen type has no use for; SetupFromRows() then ignores them even if
// their box is ticked. With all types chosen, each row is enabled. It also runs while the list is
// being refilled, when the index can be -1.
void TMeasureForm::TypeChanged() {
    const int index = ui_->FitTypeCombo->currentIndex();
    const auto& types = host_.app->tankTypes();
    const bool oneType = index >= 0 && index < static_cast<int>(types.size());
    const int code = oneType ? types[std::size_t(index)].code : -1;
    for (const ParameterRow& row : rows_) {
        const bool used = !oneType || UsesParameter(code, row.parameter);
        row.hold->setEnabled(used);
        row.value->setEnabled(used);
    }
    // One parameter serves two meanings, so its caption follows the type.
    ui_->HoldEndLength->setText(
        RsQ(tankkind::ThirdIsWidth(code) ? rs::Id::FitNameWidth : rs::Id::FitNameEndLength));
}

QString TMeasureForm::Number(double value, int decimals) const {
    return QString::fromStdString(
        numtext::FormatFixed(value, decimals, host_.app->decimalSeparator()));
}

// All or nothing: one bad row refuses the whole grid, even if that row is switched off. On success
// element r is grid row r, and ShowFit() and CheckExecute() rely on this to write results back to
// the right rows.
Result<std::vector<MeasuredPoint>> TMeasureForm::Points() const {
    std::vector<MeasuredPoint> points;
    for (int r = 0; r < ui_->Points->rowCount(); ++r) {
        const auto level = CellNumber(ui_->Points->item(r, Level));
        const auto volume = CellNumber(ui_->Points->item(r, Volume));
        // A volume of zero passes and a negative one does not, while a level may have either sign.
        // Rows are counted from 1 for the user: a bad cell at r = 4 is reported as point 5.
        if (!level || !volume || *volume < 0)
            return Refuse(rs::Id::PointCellInvalid, {std::int64_t{r + 1}});
        // A row without a box item counts as switched on.
        const QTableWidgetItem* on = ui_->Points->item(r, On);
        points.push_back({*level, *volume, !on || on->checkState() == Qt::Checked});
    }
    // Only a grid without rows is refused here; one with each point switched off goes through.
    if (points.empty())
        return Refuse(rs::Id::NoMeasuredPoints);
    return points;
}

// Replaces the points. An empty list works too: AppendPoints() still ends in PointsChanged(), so
// the old results go with the old rows. The source label is left to the callers.
void TMeasureForm::SetPoints(const std::vector<MeasuredPoint>& points) {
    filling_ = true;
    ui_->Points->setRowCount(0);
    filling_ = false;
    AppendPoints(points);
}

// Adds rows below those present. The guard stays up during the loop, so PointsChanged() runs once
// at the end and not for each cell.
void TMeasureForm::AppendPoints(const std::vector<MeasuredPoint>& points) {
    filling_ = true;
    for (const MeasuredPoint& p : points) {
        const int r = ui_->Points->rowCount();
        ui_->Points->insertRow(r);
        ui_->Points->setItem(r, On, OnItem(p.enabled));
        const char sep = host_.app->decimalSeparator();
        // The grid keeps text, not numbers: Points() later parses this string, so a fit sees no
        // more digits than are written here.
        ui_->Points->setItem(
            r, Level,
            new QTableWidgetItem(QString::fromStdString(numtext::FormatGeneral(p.level, sep))));
        ui_->Points->setItem(
            r, Volume,
            new QTableWidgetItem(QString::fromStdString(numtext::FormatGeneral(p.volume, sep))));
    }
    filling_ = false;
    PointsChanged();
}

// Gives an empty curve instead of a message when the grid is refused, so it can be called while
// the user is halfway through typing. With an offset of 5, a point at level 100 is drawn at 105.
QList<QPointF> TMeasureForm::PointsOnTheCurve() const {
    QList<QPointF> curve;
    const auto points = Points();
    if (!points)
        return curve;
    const double offset = PointsOffset();
    for (const MeasuredPoint& p : *points) {
        if (p.enabled)
            curve.append(QPointF(p.level + offset, p.volume));
    }
    return curve;
}

// The number to add to a measured level to count it from the tank's bottom. Text that does not
// parse gives 0 without a word, which is why CheckExecute() has the rows tested first.
double TMeasureForm::PointsOffset() const {
    if (fit_)
        return fit_->Value(FitParameter::LevelOffset);
    if (!ui_->HoldLevelOffset->isChecked())
        return 0;
    return double(
        numtext::ParseAnySeparator(ui_->ValueLevelOffset->text().toStdString()).value_or(0));
}

void TMeasureForm::ShowRefusal(const Refusal& refusal) {
    host_.messages->Error(this, QString::fromStdString(refusal.message));
}

// A fit or a check of points that have changed since would mislead: both go.
void TMeasureForm::PointsChanged() {
    fit_.reset();
    acceptance_.reset();
    // Clears from the first result column to the last; the typed levels, volumes and boxes stay.
    ClearColumns(ResidualLitres, Verdict);
    for (const ParameterRow& row : rows_)
        row.result->clear();
    ui_->FitSummary->clear();
    ui_->CheckSummary->clear();
    ui_->RankList->clear();
    // The buttons follow the stored results: Apply needs fit_, Print and PDF need acceptance_.
    // Whatever drops a result has to disable its buttons too.
    ui_->ApplyButton->setEnabled(false);
    ui_->PrintButton->setEnabled(false);
    ui_->PdfButton->setEnabled(false);
}

// Only the check depends on the table, so the fit, its residual columns and the Apply button stay
// as they are.
void TMeasureForm::TableReplaced() {
    if (!acceptance_)
        return;
    acceptance_.reset();
    ClearColumns(TableVolume, Verdict);
    ui_->CheckSummary->clear();
    ui_->PrintButton->setEnabled(false);
    ui_->PdfButton->setEnabled(false);
}

// Both ends are included. It lowers filling_ when done, so it must be called before a block that
// raises the flag, as ShowFit() and CheckExecute() do; inside such a block it would end the guard
// early.
void TMeasureForm::ClearColumns(int from, int to) {
    filling_ = true;
    for (int r = 0; r < ui_->Points->rowCount(); ++r) {
        // takeItem() gives the item up to the caller, so it has to be deleted here. An empty cell
        // gives null, which delete accepts.
        for (int c = from; c <= to; ++c)
            delete ui_->Points->takeItem(r, c);
    }
    filling_ = false;
}

// The whole text is parsed before the grid is touched, so a refused clipboard changes nothing. The
// points are added to those present, unlike a load, and the source label goes because the grid no
// longer matches one sheet.
void TMeasureForm::PasteExecute() {
    const auto points = ParseMeasuredPoints(QGuiApplication::clipboard()->text().toStdString());
    if (!points) {
        ShowRefusal(points.error());
        return;
    }
    ui_->PointsSource->clear();
    AppendPoints(*points);
}

// The result is back before this returns, so the callers' lambdas may capture locals by reference.
// The work has to return a value, as it is held in a variable while the window is enabled again.
// The progress window is made on first use and reused, and as a child it is deleted with this
// dialog.
template <class Work>
auto TMeasureForm::RunWithProgress(rs::Id caption, Work&& work) -> decltype(work()) {
    if (!progress_)
        progress_ = new TProgressForm(this);
    progress_->Begin(RsQ(caption), 0, 0); // no end known: the bar runs to and fro
    setEnabled(false);
    auto result = RunInBackground(std::forward<Work>(work));
    setEnabled(true);
    progress_->hide();
    return result;
}

// Asks for a file, for a sheet if a workbook has several, then reads until it succeeds, is refused
// or the user cancels. The grid is replaced only after a successful read.
void TMeasureForm::LoadExecute() {
    const auto choice = host_.dialogs->OpenFile(this, RsQ(rs::Id::LoadPointsCaption),
                                                QString::fromStdString(host_.app->tableDir()), {},
                                                RsQ(rs::Id::PointsFilter));
    if (!choice)
        return;
    const std::filesystem::path file = choice->path.toStdU16String();
    PointsSheetChoice source;
    std::vector<std::string> sheets;
    // For a file that is not a spreadsheet the sheet list stays empty, and a later question about
    // columns is asked with that empty list.
    if (office::SpreadsheetFormatOfName(file)) {
        auto names = RunWithProgress(rs::Id::ProgressReadingPoints,
                                     [&] { return host_.app->WorkbookSheetNames(file); });
        if (!names) {
            ShowRefusal(names.error());
            return;
        }
        sheets = std::move(*names);
        // With several sheets the user says which holds the points.
        if (sheets.size() > 1) {
            auto chosen = host_.dialogs->AskPointsSource(this, sheets, source, {});
            if (!chosen)
                return;
            source = *chosen;
        }
    }
    // Goes round again only when the columns are ambiguous, reading the file anew with the user's
    // latest choice. Any other refusal or a cancelled question ends it.
    for (;;) {
        const auto read = RunWithProgress(rs::Id::ProgressReadingPoints, [&] {
            return host_.app->LoadMeasuredPoints(file, source);
        });
        if (read) {
            SetPoints(read->points);
            // A read that names no sheet empties the label, so no earlier source stays on show.
            ui_->PointsSource->setText(
                read->sheet.empty()
                    ? QString()
                    : RsQ(rs::Id::PointsReadFromSheet, {read->sheet, ColumnName(read->levelColumn),
                                                        ColumnName(read->volumeColumn)}));
            return;
        }
        // Numbers in more than two columns: the user names the level's and the volume's.
        if (read.error().id != rs::Id::PointColumnsAmbiguous) {
            ShowRefusal(read.error());
            return;
        }
        // The refusal's text goes along as the reason for asking; the sheet question above passes
        // none.
        auto chosen = host_.dialogs->AskPointsSource(this, sheets, source,
                                                     QString::fromStdString(read.error().message));
        if (!chosen)
            return;
        source = *chosen;
    }
}

// The new row's cells are empty, so Points() refuses the grid until both numbers are typed.
void TMeasureForm::AddExecute() {
    filling_ = true;
    const int r = ui_->Points->rowCount();
    ui_->Points->insertRow(r);
    ui_->Points->setItem(r, On, OnItem(true));
    // The cells are created although empty, because editItem() below needs an item to open.
    ui_->Points->setItem(r, Level, new QTableWidgetItem);
    ui_->Points->setItem(r, Volume, new QTableWidgetItem);
    filling_ = false;
    PointsChanged();
    ui_->Points->setCurrentCell(r, Level);
    ui_->Points->editItem(ui_->Points->item(r, Level));
}

// Removes the rows selected across their full width or, if there are none, the current row.
void TMeasureForm::DeleteExecute() {
    QList<int> rows;
    for (const QModelIndex& index : ui_->Points->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && ui_->Points->currentRow() >= 0)
        rows << ui_->Points->currentRow();
    // From the bottom up, because a removal shifts the rows below it. With rows 1 and 3, taking 3
    // first leaves 1 in place; taking 1 first would move the old row 3 to 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    filling_ = true;
    for (const int r : rows)
        ui_->Points->removeRow(r);
    filling_ = false;
    PointsChanged();
}

void TMeasureForm::ClearExecute() {
    ui_->PointsSource->clear();
    SetPoints({});
}

// Reads the rows into a setup without a type code, which FitExecute() adds for a single type. An
// empty result means the user has already been told and the bad field has the focus, so callers
// simply return.
std::optional<FitSetup> TMeasureForm::SetupFromRows() {
    FitSetup setup;
    for (const ParameterRow& row : rows_) {
        // Each parameter is freed first and held only if its row says so, so the setup's starting
        // state does not matter.
        setup.Free(row.parameter);
        // isEnabled() is also false while the whole window is disabled, so this must run before
        // RunWithProgress() and not inside its work; otherwise the held values would be passed
        // over.
        if (!row.hold->isChecked() || !row.value->isEnabled())
            continue;
        const auto value = numtext::ParseAnySeparator(row.value->text().toStdString());
        if (!value) {
            ShowRefusal(Refuse(rs::Id::NotANumber, {row.value->text().toStdString()}).error());
            row.value->setFocus();
            row.value->selectAll();
            return std::nullopt;
        }
        setup.Hold(row.parameter, double(*value));
    }
    return setup;
}

// Fits one type directly, or ranks them all on a worker and shows the first usable fit. Each early
// return comes before ShowFit(), so a refusal leaves the previous fit on show and in fit_.
void TMeasureForm::FitExecute() {
    const auto points = Points();
    if (!points) {
        ShowRefusal(points.error());
        return;
    }
    auto setup = SetupFromRows();
    if (!setup)
        return;
    const auto& types = host_.app->tankTypes();
    const int index = ui_->FitTypeCombo->currentIndex();
    std::optional<GeometryFit> fit;
    QStringList ranking;
    setCursor(Qt::WaitCursor);
    if (index >= 0 && index < static_cast<int>(types.size())) {
        // The list is filled in catalogue order, so the list index is also the index into the
        // types.
        setup->code = types[std::size_t(index)].code;
        auto one = host_.app->FitMeasurements(*points, *setup);
        unsetCursor();
        if (!one) {
            ShowRefusal(one.error()); // what was shown stays
            return;
        }
        fit = std::move(*one);
    } else {
        unsetCursor();
        const auto ranked = RunWithProgress(rs::Id::ProgressFittingTypes, [&] {
            return host_.app->RankMeasurements(*points, *setup);
        });
        std::int64_t place = 0;
        // Places are counted only for types found in the catalogue, so the numbers run without
        // gaps. If the first result is unknown, the second is listed as 1; a refused type takes a
        // place as well.
        for (const RankedFit& r : ranked) {
            const int entry = host_.app->TypeIndexOfCode(r.code);
            if (entry < 0)
                continue; // a geometry no type of the catalogue has
            const std::string name = types[std::size_t(entry)].name;
            ranking << (r.fit
                            ? RsQ(rs::Id::FitRankItem,
                                  {++place, name,
                                   numtext::FormatFixed(r.fit->rmsLitres, 2,
                                                        host_.app->decimalSeparator())})
                            : RsQ(rs::Id::FitRankRefused, {++place, name, r.fit.error().message}));
            // Keeps the first successful fit in the order of the ranking; later ones appear only
            // in the list.
            if (!fit && r.fit)
                fit = *r.fit;
        }
        if (!fit) {
            ShowRefusal(ranked.front().fit.error());
            return;
        }
    }
    ShowFit(*fit, *points);
    // After a single type the ranking is empty, so this also removes the list of an earlier run.
    ui_->RankList->clear();
    ui_->RankList->addItems(ranking);
}

// A value as the points support it: with its uncertainty, or saying why it has none.
QString TMeasureForm::FittedValueText(const FittedValue& value, int decimals) const {
    const std::string number = Number(value.value, decimals).toStdString();
    const std::string uncertainty = Number(value.uncertainty, decimals).toStdString();
    switch (value.kind) {
    case FittedValue::Kind::Fitted:
        return RsQ(rs::Id::FitValue, {number, uncertainty});
    case FittedValue::Kind::AtLimit:
        // At a limit the uncertainty is shown only if it is above zero.
        return value.uncertainty > 0 ? RsQ(rs::Id::FitValueAtLimitWithin, {number, uncertainty})
                                     : RsQ(rs::Id::FitValueAtLimit, {number});
    case FittedValue::Kind::NotDetermined:
        return RsQ(rs::Id::FitValueNotDetermined, {number});
    case FittedValue::Kind::Held:
        // A held value is the user's own and stands in the field beside, so the result label is
        // left empty.
        break;
    }
    return {};
}

// points must be the list the fit was made from: a residual's index picks both an element of it
// and a grid row.
void TMeasureForm::ShowFit(const GeometryFit& fit, const std::vector<MeasuredPoint>& points) {
    // The check used the offset of its time, which the new fit may change, so it cannot stay.
    acceptance_.reset();
    ClearColumns(ResidualLitres, Verdict);
    for (const ParameterRow& row : rows_) {
        const FittedValue* value = fit.Find(row.parameter);
        const int decimals = row.parameter == FitParameter::Tilt         ? 3
                             : row.parameter == FitParameter::DeadVolume ? 4
                                                                         : 1;
        row.result->setText(value ? FittedValueText(*value, decimals) : QString());
    }
    filling_ = true;
    std::int64_t outliers = 0;
    // The expanded uncertainty of the fitted volume at each point's level above the bottom.
    const VolumeUncertainty uncertainty = FittedTableUncertainty(fit, false);
    const double offset = fit.Value(FitParameter::LevelOffset);
    // Rows for which the fit gives no residual keep the blank cells left by ClearColumns().
    for (const PointResidual& r : fit.residuals) {
        const int row = static_cast<int>(r.point);
        ui_->Points->setItem(row, ResidualLitres, ResultItem(Number(r.litres, 2)));
        ui_->Points->setItem(row, ResidualPercent,
                             ResultItem(r.percent ? Number(*r.percent, 3) : QString("-")));
        // The uncertainty is looked up at the level above the bottom, so the offset is added: a
        // point at 100 with an offset of 5 is looked up at 105.
        ui_->Points->setItem(
            row, ModelUncertainty,
            ResultItem(Number(2000 * uncertainty(points[r.point].level + offset), 2)));
        if (r.outlier) {
            ++outliers;
            ui_->Points->item(row, ResidualLitres)->setBackground(kFaulty);
            ui_->Points->item(row, ResidualPercent)->setBackground(kFaulty);
        }
    }
    filling_ = false;
    QString summary =
        RsQ(rs::Id::FitSummary, {Number(fit.rmsLitres, 2).toStdString(),
                                 Number(fit.largestLitres, 2).toStdString(), outliers});
    // An empty text means there is nothing to add, and the summary stays on one line.
    const std::string lack = LackOfFitText(JudgeFit(fit, points), host_.app->decimalSeparator());
    if (!lack.empty())
        summary += QStringLiteral("\n") + QString::fromStdString(lack);
    ui_->FitSummary->setText(summary);
    // From here on PointsOffset() answers with the fitted offset instead of the typed one.
    fit_ = fit;
    // A fit whose code is not in the catalogue can be looked at but not applied.
    ui_->ApplyButton->setEnabled(host_.app->TypeIndexOfCode(fit.code) >= 0);
    ui_->PrintButton->setEnabled(false);
    ui_->PdfButton->setEnabled(false);
    ui_->CheckSummary->clear();
}

void TMeasureForm::ApplyExecute() {
    if (!fit_)
        return;
    std::optional<PchipCurve> correction;
    if (ui_->CorrectCheck->isChecked()) {
        // The grid still holds the fitted points, because any change to them would have dropped
        // fit_.
        const auto points = Points();
        if (!points) {
            ShowRefusal(points.error());
            return;
        }
        correction = ResidualCorrection(*fit_, *points);
    }
    // The dialog is closed before the main window takes the fit. applyFit must be set, as it is
    // called without a test. It gets fit_ by reference, so it must not change the points here,
    // which would reset the fit while in use.
    accept();
    host_.applyFit(*fit_, std::move(correction));
}

// Tests points, tolerance, table and held values in that order and stops at the first that fails,
// with the previous check still on show.
void TMeasureForm::CheckExecute() {
    const auto points = Points();
    if (!points) {
        ShowRefusal(points.error());
        return;
    }
    const auto tolerance = ParseTolerance(ui_->ToleranceEdit->text().toStdString());
    if (!tolerance) {
        ShowRefusal(Refuse(rs::Id::ToleranceInvalid).error());
        ui_->ToleranceEdit->setFocus();
        ui_->ToleranceEdit->selectAll();
        return;
    }
    if (!host_.app->table().IsPresent()) {
        host_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    // The table counts from the bottom; the points from the gauge's zero, fitted or given.
    if (!fit_ && ui_->HoldLevelOffset->isChecked() && !SetupFromRows())
        return; // a given value that is no number, named
    // A fitted offset wins over a typed one, even if the row was ticked after the fit.
    const double offset = PointsOffset();
    const TableAcceptance acceptance =
        host_.app->CheckTableAgainstMeasurements(*points, *tolerance, offset);
    // Only the check's own columns are cleared, so the residuals of a fit stay beside the new
    // verdicts.
    ClearColumns(TableVolume, Verdict);
    filling_ = true;
    for (const PointCheck& c : acceptance.points) {
        const int row = static_cast<int>(c.point);
        ui_->Points->setItem(row, TableVolume,
                             ResultItem(c.tableVolume ? Number(*c.tableVolume, 4) : "-"));
        ui_->Points->setItem(row, Deviation,
                             ResultItem(c.tableVolume ? Number(c.deviationLitres, 2) : "-"));
        // A missing table volume is tested first, so such a point is reported as outside the table
        // and not as failed.
        ui_->Points->setItem(row, Verdict,
                             ResultItem(RsQ(!c.tableVolume ? rs::Id::CheckPointOutside
                                            : c.passed     ? rs::Id::CheckPointPassed
                                                           : rs::Id::CheckPointFailed)));
        if (!c.passed) {
            for (const int column : {TableVolume, Deviation, Verdict})
                ui_->Points->item(row, column)->setBackground(kFaulty);
        }
    }
    filling_ = false;
    ui_->CheckSummary->setText(QString::fromStdString(AcceptanceSummary(acceptance)));
    acceptance_ = acceptance;
    // The report is built from these copies. The tolerance field can be edited while the check
    // stands, and the report has to name the tolerance that was used.
    checkedPoints_ = *points;
    checkedOffset_ = offset;
    checkedTolerance_ = ui_->ToleranceEdit->text().toStdString();
    ui_->PrintButton->setEnabled(true);
    ui_->PdfButton->setEnabled(true);
}

// Needs acceptance_ to be set, as it is read without a test; both callers make sure of it. Without
// a tankDescription function the tank's text is empty.
std::vector<std::string> TMeasureForm::ReportLines() const {
    AcceptanceReportInputs inputs;
    inputs.tank = host_.tankDescription ? host_.tankDescription().toStdString() : "";
    inputs.tolerance = checkedTolerance_;
    inputs.levelOffset = checkedOffset_;
    // The day the report is produced, which can be later than the day of the check.
    inputs.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    inputs.decimalSeparator = host_.app->decimalSeparator();
    return AcceptanceReportLines(inputs, checkedPoints_, *acceptance_);
}

void TMeasureForm::PrintExecute() {
    if (!acceptance_)
        return;
    QPrinter printer;
    if (!host_.dialogs->ChoosePrinter(this, printer))
        return;
    // Printing reports only success or failure, so the message is a general one; the PDF path can
    // show the reason it is given.
    if (!PrintTextLines(ReportLines(), printer))
        host_.messages->Error(this, RsQ(rs::Id::PrintFailed));
}

void TMeasureForm::PdfExecute() {
    if (!acceptance_)
        return;
    const auto choice = host_.dialogs->SaveFile(this, RsQ(rs::Id::SaveCheckCaption),
                                                QString::fromStdString(host_.app->tableDir()),
                                                RsQ(rs::Id::PdfFilter), QStringLiteral("pdf"));
    if (!choice)
        return;
    if (const auto written = PrintTextLinesToPdf(ReportLines(), choice->path); !written)
        ShowRefusal(written.error());
}
