// The controlled-level panel of the main window: a percentage, volume or level typed into
// one field is converted into the other two through the table on show, with the distance
// from the gauge's flange down to that level.

#include "app/FieldLook.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"
#include "calc/ControlledLevel.h"
#include "core/NumberText.h"
#include "ui_main.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A field's text as a number; a text that is not one stops the command with its message.
double ValueOf(const QLineEdit* field, char separator) {
    const std::string text = field->text().toStdString();
    const auto value = numtext::ParseFloat(text, separator);
    if (!value)
        throw std::runtime_error(rs::Format(rs::Id::NotANumber, {text}));
    return static_cast<double>(*value);
}

} // namespace

void TMainForm::SelectControlledInput(QLineEdit* entered) {
    if (table_.RowCount() == 0)
        return;
    ui_->CalcCL->setEnabled(true);
    ui_->FEdit->setReadOnly(false);
    SetWindowColour(ui_->FEdit);
    // Whole millimetres, as every level field shows them (a tilted tank's top has a fraction).
    ui_->FEdit->setText(QString::fromStdString(
        numtext::FormatFixed(table_.maxLevel, 0, env_.decimalSeparator.toLatin1())));
    ui_->LFEdit->clear();
    for (QLineEdit* field : {ui_->CPEdit, ui_->CVEdit, ui_->CLEdit}) {
        field->setReadOnly(field != entered);
        if (field == entered)
            SetWindowColour(field);
        else
            SetFaceColour(field);
        field->clear();
    }
}

void TMainForm::ClampControlledField(QLineEdit* field, int input) {
    if (table_.RowCount() == 0 || field->text().isEmpty())
        return;
    const auto clamped =
        ClampControlledText(table_, static_cast<ControlledInput>(input),
                            field->text().toStdString(), env_.decimalSeparator.toLatin1());
    if (clamped)
        field->setText(QString::fromStdString(*clamped));
}

void TMainForm::CalcCLClick() {
    if (ui_->CPEdit->text().isEmpty() && ui_->CVEdit->text().isEmpty() &&
        ui_->CLEdit->text().isEmpty())
        return;
    const char separator = env_.decimalSeparator.toLatin1();
    if (!ui_->FEdit->text().isEmpty() && ValueOf(ui_->FEdit, separator) < table_.maxLevel)
        ui_->FEdit->setText(
            QString::fromStdString(numtext::FormatFixed(table_.maxLevel, 0, separator)));

    const std::pair<QLineEdit*, ControlledInput> inputs[] = {
        {ui_->CPEdit, ControlledInput::Percentage},
        {ui_->CVEdit, ControlledInput::Volume},
        {ui_->CLEdit, ControlledInput::Level}};
    for (const auto& [field, input] : inputs) {
        if (field->isReadOnly() || field->text().isEmpty())
            continue;
        const ControlledLevel result =
            ComputeControlledLevel(table_, input, ValueOf(field, separator));
        const QString missing =
            RsQ(result.status == ControlledStatus::AboveLastPoint ? rs::Id::AboveTable
                                                                  : rs::Id::BelowTable);
        const auto show = [&](QLineEdit* target, const std::optional<float>& value, int decimals) {
            target->setText(
                value ? QString::fromStdString(numtext::FormatFixed(*value, decimals, separator))
                      : missing);
        };
        show(ui_->CPEdit, result.percentage, 1);
        show(ui_->CVEdit, result.volume, 3);
        show(ui_->CLEdit, result.level, 0);
        if (!result.level) {
            ui_->LFEdit->setText(missing);
            return;
        }
        const double flange = ValueOf(ui_->FEdit, separator);
        ui_->LFEdit->setText(QString::fromStdString(
            numtext::FormatFixed(flange - static_cast<double>(*result.level), 0, separator)));
        return;
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the user entering a field counts, not the window getting the focus back.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == ui_->LFEdit)
            SelectControlledInput(ui_->LFEdit);
        else if (watched == ui_->CPEdit || watched == ui_->CVEdit || watched == ui_->CLEdit)
            SelectControlledInput(static_cast<QLineEdit*>(watched));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetUpControlledLevels() {
    const std::pair<QLineEdit*, ControlledInput> inputs[] = {
        {ui_->CPEdit, ControlledInput::Percentage},
        {ui_->CVEdit, ControlledInput::Volume},
        {ui_->CLEdit, ControlledInput::Level}};
    for (const auto& [field, input] : inputs) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field = field, input = input] {
            ClampControlledField(field, static_cast<int>(input));
        });
    }
    ui_->LFEdit->installEventFilter(this);
    connect(ui_->CalcCL, &QPushButton::clicked, this,
            [this] { Guarded([this] { CalcCLClick(); }); });
}
