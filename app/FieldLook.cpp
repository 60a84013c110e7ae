#include "FieldLook.h"

#include <QLineEdit>
#include <QPalette>

namespace {
const char* const kFaceProperty = "livexFaceColour";
}

void SetWindowColour(QLineEdit* field) {
    field->setPalette(QPalette());
    field->setProperty(kFaceProperty, false);
}

void SetFaceColour(QLineEdit* field) {
    QPalette palette;
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
    field->setProperty(kFaceProperty, true);
}

bool HasFaceColour(const QLineEdit* field) {
    return field->property(kFaceProperty).toBool();
}
