#pragma once
// Key filters of the number fields: whole-number fields take digits and Backspace; decimal
// fields also take one decimal separator, into which a typed "." or "," is turned. Enter
// runs the given action, and pasting by keyboard (Ctrl+V, Shift+Insert) is swallowed.

#include <QObject>
#include <functional>

class QLineEdit;

class NumberEntryFilter final : public QObject {
    Q_OBJECT
public:
    enum class Kind { Whole, Decimal };

    NumberEntryFilter(QChar decimalSeparator, std::function<void()> onEnter,
                      QObject* parent = nullptr);

    void Attach(QLineEdit* field, Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QChar decimalSeparator_;
    std::function<void()> onEnter_;
};
