/*
 * Sets up the dialog's two radio items and its accept and reject buttons, and reads the entries
 * back as report data.
 */
#include "reports/prn_info.h"

#include "ui_prn_info.h"

#include <QButtonGroup>

TPrnInfoForm::TPrnInfoForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TPrnInfoForm>()) {
    ui_->setupUi(this);
    setFixedSize(sizeHint().expandedTo(QSize(305, 189)));
    RGItems_ = new QButtonGroup(this);
    // These ids are what checkedId() returns later; with no item checked it returns -1.
    RGItems_->addButton(ui_->RGItem0, 0);
    RGItems_->addButton(ui_->RGItem1, 1);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TPrnInfoForm::~TPrnInfoForm() = default;

int TPrnInfoForm::RGItemIndex() const {
    return RGItems_->checkedId();
}

ReportDetails TPrnInfoForm::Details() const {
    // Only id 1 sets the flag, so -1 counts as 0 here.
    return {ui_->OrgEdit->text().toStdString(), ui_->TypeEdit->text().toStdString(),
            ui_->NumEdit->text().toStdString(), RGItemIndex() == 1};
}
