#pragma once
// The two looks of an edit field: white ("window colour") when the user may type into it,
// the button-face colour when it is disabled or only shows a result.

class QLineEdit;
class QWidget;

void SetWindowColour(QLineEdit* field);
void SetFaceColour(QLineEdit* field);
bool HasFaceColour(const QLineEdit* field);
