/*
 * Turns each message into a kind and a caption and passes it to the virtual Show(), which the Qt
 * class answers with a modal box.
 */
#include "app/MessageService.h"

#include "app/RsQt.h"

#include <QMessageBox>

void MessageService::Error(QWidget* owner, const QString& text) {
    Show(owner, Kind::Error, RsQ(rs::Id::ErrorCaption), text);
}

void MessageService::Information(QWidget* owner, const QString& text) {
    Show(owner, Kind::Information, RsQ(rs::Id::InformationCaption), text);
}

void MessageService::Warning(QWidget* owner, const QString& text) {
    Show(owner, Kind::Warning, RsQ(rs::Id::WarningCaption), text);
}

void QtMessageService::Show(QWidget* owner, Kind kind, const QString& caption,
                            const QString& text) {
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == Kind::Error)
        icon = QMessageBox::Critical;
    else if (kind == Kind::Question)
        icon = QMessageBox::Question;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    // exec() returns once the box is closed, so a caller can then move the focus to the wrong
    // field.
    box.exec();
}

bool QtMessageService::Ask(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    // Esc or closing the box counts as No, the only rejecting button, and gives false.
    return box.exec() == QMessageBox::Yes;
}
