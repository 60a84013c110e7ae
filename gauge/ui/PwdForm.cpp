/*
 * Sets up the access-code prompt: a key filter on the field, and two buttons that accept or
 * reject. Closing leaves the text in the field, so the caller reads it and clears it.
 */
#include "gauge/ui/PwdForm.h"

#include "gauge/ui/AccessCodeKeyFilter.h"
#include "ui_pwd_form.h"

#include <QLayout>

TPwdForm::TPwdForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TPwdForm>()) {
    ui_->setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize); // as large as its fields need
    new gauge::AccessCodeKeyFilter(ui_->Edit1);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TPwdForm::~TPwdForm() = default;

QLineEdit* TPwdForm::AccessCodeField() const {
    return ui_->Edit1;
}

// Selecting the whole text lets the first key typed replace a code the caller put there.
void TPwdForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui_->Edit1->setFocus();
    ui_->Edit1->selectAll();
}
