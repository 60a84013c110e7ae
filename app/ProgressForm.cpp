#include "ProgressForm.h"

#include "ui_progress.h"

#include <QCloseEvent>
#include <QKeyEvent>

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TProgressForm>()) {
    ui_->setupUi(this);
    setFixedSize(281, 31);
    setModal(false);
}

TProgressForm::~TProgressForm() = default;

QProgressBar* TProgressForm::pb() const {
    return ui_->pb;
}

void TProgressForm::Begin(const QString& caption, int minimum, int maximum) {
    setWindowTitle(caption);
    ui_->pb->setRange(minimum, maximum);
    ui_->pb->setValue(minimum);
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    show();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void TProgressForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return; // Esc must not close it either
    QDialog::keyPressEvent(event);
}
