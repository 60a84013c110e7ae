#pragma once
// The progress window shown by long operations: a caption, one progress bar, and for work
// that can be stopped (a gauge exchange) an "Отмена" button. It stays on
// top of the main window and the user cannot close or minimise it while the work runs: it has
// a title bar without buttons, and a close request, Esc or a minimising by the window manager
// is refused. The program hides it when the work ends.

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

    QProgressBar* progressBar() const;
    // Sets caption and range, and shows the window (not modal, not minimised) centred on its
    // parent.
    void Begin(const QString& caption, int minimum, int maximum);
    // Whether the work can be stopped: an "Отмена" button under the bar, which asks for it.
    void SetCancellable(bool cancellable);

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::TProgressForm> ui_;
};
