/*
 * Fills the form of a fixed-size dialog: the constructor sets the picture and wires OK, the caller
 * supplies the two system lines, and the version line is composed anew at each show event, before
 * the base class handles it.
 */
#include "ancillary/AboutBox.h"

#include "ancillary/AboutTexts.h"
#include "ui_about.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    // The layout holds the dialog at its size hint, so it follows longer texts while the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui_->Image1->setPixmap(QApplication::windowIcon().pixmap(65, 65));
    connect(ui_->OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::SetSystemLines(const QString& systemDescription, const QString& freeMemory) {
    ui_->L1->setText(systemDescription);
    ui_->L2->setText(freeMemory);
}

void TAboutBox::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() {
    ui_->Version->setText(
        QString::fromStdString(VersionLine(GetVersionText(), ProgramBuildStamp())));
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Escape closes the box as OK does.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
