/*
 * Shows a fixed-size dialog with one edit field, whose text the caller reads through the returned
 * pointer after acceptance.
 */
#include "app/DivForm.h"

#include "ui_div.h"

TDivForm::TDivForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TDivForm>()) {
    ui_->setupUi(this);
    setFixedSize(sizeHint().expandedTo(QSize(202, 91)));
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TDivForm::~TDivForm() = default;

// Runs at every showing, so when the dialog is reused its old text is selected and typing replaces
// it.
void TDivForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui_->Edit->setFocus();
    ui_->Edit->selectAll();
}

QLineEdit* TDivForm::Edit() const {
    return ui_->Edit;
}
