/*
 * Screens key presses before a line edit sees them: eventFilter() returns true to swallow a key
 * and false to let the field handle it. Attach() stores the kind on the field itself, so one
 * filter can serve fields of both kinds. Text set by code does not pass through here.
 */
#include "app/NumberEntryFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

const char* const kKindProperty = "livexEntryKind";

bool IsPaste(const QKeyEvent* key) {
    return key->matches(QKeySequence::Paste) ||
           (key->key() == Qt::Key_Insert && (key->modifiers() & Qt::ShiftModifier)) ||
           (key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier));
}

} // namespace

NumberEntryFilter::NumberEntryFilter(QChar decimalSeparator, std::function<void()> onEnter,
                                     QObject* parent)
    : QObject(parent), decimalSeparator_(decimalSeparator), onEnter_(std::move(onEnter)) {}

void NumberEntryFilter::Attach(QLineEdit* field, Kind kind) {
    field->setProperty(kKindProperty, static_cast<int>(kind));
    field->installEventFilter(this);
}

bool NumberEntryFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* field = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (field == nullptr)
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter is swallowed even without an action, so it does not go on to press a dialog's
        // default button.
        if (onEnter_)
            onEnter_();
        return true;
    }
    if (IsPaste(key))
        return true;
    // Editing and navigation keys (Backspace, Tab, arrows, Delete) and shortcuts such as
    // copy are not typed characters.
    const QString text = key->text();
    if (text.isEmpty() || text.at(0) < QChar(' ') || text.at(0) == QChar(0x7f) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    if (text.size() == 1 && c >= '0' && c <= '9')
        return false;
    const auto kind = static_cast<Kind>(field->property(kKindProperty).toInt());
    if (kind == Kind::Decimal && text.size() == 1 && (c == '.' || c == ',')) {
        // Either key inserts the configured separator: with a comma set, typing "12." gives "12,".
        // A second one is dropped. The read-only test is needed because insert() works on
        // read-only fields too.
        if (!field->text().contains(decimalSeparator_) && !field->isReadOnly())
            field->insert(decimalSeparator_);
        return true;
    }
    return true;
}
