// The main window's "Измерения": the measurements window, and a fit it hands back becoming the
// window's tank and table; the tolerances of the dimensions for the tables computed next.

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/MeasureForm.h"
#include "app/RsQt.h"
#include "application/FitRecord.h"
#include "fit/FittedTank.h"
#include "fit/TableUncertainty.h"
#include "reports/graph_form.h"
#include "ui_main.h"

#include <QStatusBar>

void TMainForm::CreateMeasureForm() {
    TMeasureForm::Host host;
    host.app = app_.get();
    host.messages = env_.messages;
    host.dialogs = env_.dialogs;
    host.applyFit = [this](const GeometryFit& fit, std::optional<PchipCurve> correction) {
        ApplyFittedTank(fit, std::move(correction));
    };
    host.tankDescription = [this] {
        return TankDescription();
    };
    MeasureForm_ = new TMeasureForm(std::move(host), this);
}

void TMainForm::MeasurementsExecute() {
    if (busy_)
        return;
    MeasureForm_->exec();
}

void TMainForm::TolerancesExecute() {
    if (busy_)
        return;
    if (const auto tolerances = env_.dialogs->AskTolerances(this, app_->dimensionTolerances()))
        app_->SetDimensionTolerances(*tolerances);
}

void TMainForm::ApplyFittedTank(const GeometryFit& fit, std::optional<PchipCurve> correction) {
    const int index = app_->TypeIndexOfCode(fit.code);
    if (index < 0 || busy_)
        return;
    // The step the user set stays; a change of type clears the fields.
    const std::string step = ui_->DimEdit4->text().toStdString();
    ui_->TypeCombo->setCurrentIndex(index);
    TypeComboChange();
    TankInputTexts texts = TextsOf(FittedTankInputs(fit), app_->decimalSeparator());
    texts.step = step;
    if (texts.step.empty() || texts.step == "0")
        texts.step = "10";
    if (fit.vesselCount > 1 && !ui_->NumCheck->isChecked()) {
        ui_->NumCheck->setChecked(true);
        NumCheckClick();
    }
    ShowTankTexts(texts);
    // The fields as a calculation shows them (the tilt "0", the volume derived), so that the
    // correction is offered for exactly what "Рассчитать" reads next.
    const Application::TankCheck check = app_->CheckTank(Fields());
    ShowTankTexts(check.shown);
    Application::FittedTableOffer offer;
    offer.uncertainty = FittedTableUncertainty(fit, correction.has_value());
    if (const auto points = MeasureForm_->Points())
        offer.record = FitRecordJson(fit, *points);
    if (correction)
        offer.correction = [curve = std::move(*correction)](double level) {
            return curve.At(level);
        };
    app_->OfferFittedTable(Fields(), std::move(offer));
    CreateExecute();
    statusBar()->showMessage(RsQ(rs::Id::StatusFitApplied, {std::int64_t(fit.residuals.size())}),
                             kConfirmationMs);
}

// The type and the dimensions on show, for the report of a check.
QString TMainForm::TankDescription() const {
    QStringList parts{ui_->TypeCombo->currentText()};
    for (const TankTextField& field : TankTextFields()) {
        if (!field.edit->isEnabled() || field.edit->text().isEmpty())
            continue;
        QString name = field.caption->property("text").toString().trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        parts << name + QStringLiteral(" ") + field.edit->text() + QStringLiteral(" ") +
                     field.unit->text();
    }
    return parts.join(QStringLiteral("; "));
}
