#include "app/ProgressForm.h"

#include "ui_progress.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

TProgressForm::TProgressForm(QWidget* parent)
    // A title bar for the caption, without system menu, minimise, maximise or close button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TProgressForm>()) {
    ui_->setupUi(this);
    setModal(false);
    SetCancellable(false);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &TProgressForm::cancelRequested);
}

void TProgressForm::SetCancellable(bool cancellable) {
    ui_->CancelButton->setVisible(cancellable);
    setFixedSize(281, cancellable ? 31 + ui_->CancelButton->sizeHint().height() + 6 : 31);
}

TProgressForm::~TProgressForm() = default;

QProgressBar* TProgressForm::progressBar() const {
    return ui_->pb;
}

void TProgressForm::Begin(const QString& caption, int minimum, int maximum) {
    setWindowTitle(caption);
    ui_->pb->setRange(minimum, maximum);
    ui_->pb->setValue(minimum);
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    // A window minimised once would otherwise come back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    // The window is only shown while work runs, and only the work's end hides it. Window
    // managers that keep a close button or Alt+F4 for it end up here.
    event->ignore();
}

void TProgressForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return; // Esc would reject the dialog, which hides it
    QDialog::keyPressEvent(event);
}

void TProgressForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Some window managers offer to minimise any window; while the work runs the window
    // comes back at once.
    if (event->type() == QEvent::WindowStateChange && isVisible() &&
        (windowState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                setWindowState(windowState() & ~Qt::WindowMinimized);
        });
    }
}
