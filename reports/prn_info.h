#pragma once
// The report details dialog: organisation, gauge type, serial number and whether the table
// was computed by the program or provided by the customer. It keeps its entries between
// prints; Esc cancels.

#include "reports/ReportInputs.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TPrnInfoForm;
}
class QButtonGroup;

class TPrnInfoForm final : public QDialog {
    Q_OBJECT
public:
    explicit TPrnInfoForm(QWidget* parent = nullptr);
    ~TPrnInfoForm() override;

    // Selected item of RG: 0 computed by the program, 1 provided by the customer.
    int RGItemIndex() const;

    // The entries as the report takes them.
    ReportDetails Details() const;

private:
    std::unique_ptr<Ui::TPrnInfoForm> ui_;
    QButtonGroup* RGItems_ = nullptr;
};
