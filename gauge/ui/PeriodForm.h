#pragma once
// The exchange-period dialog: the period in seconds, "ОК" and "Отмена".

#include <QDialog>
#include <memory>

namespace Ui {
class TPeriodForm;
}
class QLineEdit;

class TPeriodForm final : public QDialog {
    Q_OBJECT
public:
    explicit TPeriodForm(QWidget* parent = nullptr);
    ~TPeriodForm() override;

    QLineEdit* PeriodEdit() const;

private:
    std::unique_ptr<Ui::TPeriodForm> ui_;
};
