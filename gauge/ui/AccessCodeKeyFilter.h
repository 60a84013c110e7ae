#pragma once
// Puts the key filter of the access-code fields on a line edit: what FilterAccessCodeKey
// lets through is entered (a comma as a point), the rest is swallowed, Esc cancels the
// dialog the field is on.

#include <QObject>

class QLineEdit;

namespace gauge {

class AccessCodeKeyFilter final : public QObject {
    Q_OBJECT
public:
    // Installs itself on `field` and lives as long as it.
    explicit AccessCodeKeyFilter(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
};

} // namespace gauge
