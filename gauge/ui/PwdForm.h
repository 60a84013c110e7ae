#pragma once
// The access-code prompt: one masked field, "ОК" and "Отмена". On showing, the field takes
// the focus with its whole text selected.

#include <QDialog>
#include <memory>

namespace Ui {
class TPwdForm;
}
class QLineEdit;

class TPwdForm final : public QDialog {
    Q_OBJECT
public:
    explicit TPwdForm(QWidget* parent = nullptr);
    ~TPwdForm() override;

    // The code entered (control Edit1).
    QLineEdit* AccessCodeField() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TPwdForm> ui_;
};
