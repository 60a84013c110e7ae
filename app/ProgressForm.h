#pragma once
// The progress window shown by long operations: a caption and one progress bar.
// It cannot be closed by the user and stays on top of the main window.

#include <QDialog>
#include <memory>

namespace Ui {
class TProgressForm;
}
class QProgressBar;

class TProgressForm final : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);
    ~TProgressForm() override;

    QProgressBar* pb() const;
    // Sets caption and range, and shows the window (not modal) centred on its parent.
    void Begin(const QString& caption, int minimum, int maximum);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TProgressForm> ui_;
};
