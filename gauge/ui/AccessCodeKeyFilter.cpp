/*
 * Catches the key presses of one line edit before the edit sees them and lets FilterAccessCodeKey
 * judge each typed character against the field's text and selection. Returning true swallows the
 * key; returning false leaves it to the field.
 */
#include "gauge/ui/AccessCodeKeyFilter.h"

#include "gauge/AccessCodeKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace gauge {

// The field becomes the filter's parent and deletes it, so a caller can create it with new and
// keep no pointer.
AccessCodeKeyFilter::AccessCodeKeyFilter(QLineEdit* field) : QObject(field), field_(field) {
    field->installEventFilter(this);
}

bool AccessCodeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Navigation, Delete and shortcuts carry no character (or a control one) and stay the
    // field's own; Backspace and Esc go through the filter.
    const bool typed = text.size() == 1 &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                       (text.at(0) >= QChar(' ') || text.at(0) == QChar(kBackspace) ||
                        text.at(0) == QChar(kEscape));
    // 0x7f is the Delete control character; it lies above the space and so passes the test for
    // typed characters.
    if (!typed || text.at(0) == QChar(0x7f))
        return false;
    const std::u16string current = field_->text().toStdU16String();
    // A typed key replaces the selection, so the filter is told what would go: with "2." selected
    // in "12.5", start is 1 and length 2.
    const int start =
        field_->hasSelectedText() ? field_->selectionStart() : field_->cursorPosition();
    const int length =
        field_->hasSelectedText() ? static_cast<int>(field_->selectedText().size()) : 0;
    const AccessCodeKey verdict = FilterAccessCodeKey(text.at(0).unicode(), current, start, length);
    switch (verdict.verdict) {
    case AccessCodeKey::Verdict::Cancel:
        if (auto* dialog = qobject_cast<QDialog*>(field_->window()))
            dialog->reject();
        return true;
    case AccessCodeKey::Verdict::Refuse:
        return true;
    case AccessCodeKey::Verdict::Enter:
        if (verdict.character == kBackspace)
            return false; // the field deletes as usual
        // Inserted here because the verdict's character can differ from the key's; insert also
        // replaces the selected text.
        field_->insert(QString(QChar(verdict.character)));
        return true;
    }
    return true;
}

} // namespace gauge
