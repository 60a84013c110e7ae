#pragma once
// The step dialog: asks for the step of a table being opened. It keeps the last text
// entered between uses, shown selected; Esc anywhere cancels.

#include <QDialog>
#include <memory>

namespace Ui {
class TDivForm;
}
class QLineEdit;

class TDivForm final : public QDialog {
    Q_OBJECT
public:
    explicit TDivForm(QWidget* parent = nullptr);
    ~TDivForm() override;

    QLineEdit* Edit() const;

protected:
    // The step shows selected, so a typed step replaces it.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TDivForm> ui_;
};
