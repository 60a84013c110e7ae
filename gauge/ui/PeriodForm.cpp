/*
 * Builds a fixed-size dialog whose buttons accept or reject it; the caller sets and reads the
 * period through the line edit.
 */
#include "gauge/ui/PeriodForm.h"

#include "ui_period.h"

#include <QLayout>

TPeriodForm::TPeriodForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TPeriodForm>()) {
    ui_->setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize); // as large as its fields need
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TPeriodForm::~TPeriodForm() = default;

QLineEdit* TPeriodForm::PeriodEdit() const {
    return ui_->PeriodEdit;
}
