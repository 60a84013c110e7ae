// The controlled-level panel of the main window: a percentage, volume or level typed into
// one field is converted into the other two through the table on show, with the distance
// from the gauge's flange down to that level.

#include "app/FieldLook.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"
#include "ui_main.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

void TMainForm::SelectControlledInput(QLineEdit* entered) {
    if (app_->table().RowCount() == 0)
        return;
    ui_->CalcCL->setEnabled(true);
    ui_->FEdit->setReadOnly(false);
    SetWindowColour(ui_->FEdit);
    ui_->FEdit->setText(QString::fromStdString(app_->DefaultFlangeText()));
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

void TMainForm::ClampControlledField(QLineEdit* field, ControlledInput input) {
    if (const auto clamped = app_->ClampControlledText(input, field->text().toStdString()))
        field->setText(QString::fromStdString(*clamped));
}

void TMainForm::CalcCLClick() {
    const std::pair<QLineEdit*, ControlledInput> inputs[] = {
        {ui_->CPEdit, ControlledInput::Percentage},
        {ui_->CVEdit, ControlledInput::Volume},
        {ui_->CLEdit, ControlledInput::Level}};
    // The field the user typed into is the one that is not read-only.
    std::optional<ControlledInput> entered;
    for (const auto& [field, input] : inputs) {
        if (!field->isReadOnly() && !field->text().isEmpty()) {
            entered = input;
            break;
        }
    }
    const auto text = [](const QLineEdit* field) {
        return field->text().toStdString();
    };
    const auto converted = app_->ConvertControlledLevel(
        entered, {text(ui_->CPEdit), text(ui_->CVEdit), text(ui_->CLEdit), text(ui_->FEdit),
                  text(ui_->LFEdit)});
    if (!converted) {
        ShowRefusal(converted.error());
        return;
    }
    const auto show = [](QLineEdit* field, const std::string& value) {
        const QString shown = QString::fromStdString(value);
        if (field->text() != shown)
            field->setText(shown);
    };
    show(ui_->CPEdit, converted->percentage);
    show(ui_->CVEdit, converted->volume);
    show(ui_->CLEdit, converted->level);
    show(ui_->FEdit, converted->flange);
    show(ui_->LFEdit, converted->flangeToLevel);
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
        // Typing replaces what a field holds; after a click, once the click has placed the
        // cursor.
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && field != ui_->LFEdit)
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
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
        connect(field, &QLineEdit::textChanged, this,
                [this, field = field, input = input] { ClampControlledField(field, input); });
    }
    ui_->LFEdit->installEventFilter(this);
    ui_->FEdit->installEventFilter(this);
    connect(ui_->CalcCL, &QPushButton::clicked, this, &TMainForm::CalcCLClick);
}
