#pragma once
// The look of the main window's fields. An edit field is white ("window colour") when the
// user may type into it and has the button-face colour when it is disabled or only shows a
// result. Every field, list-view column and the type description is sized for the widest
// text it can show, measured in its own font, so no value is ever cut off.

#include <QSize>
#include <QStringList>

class QLineEdit;
class QMainWindow;
class QWidget;

void SetWindowColour(QLineEdit* field);
void SetFaceColour(QLineEdit* field);
bool HasFaceColour(const QLineEdit* field);

// The width `field` needs to show `text` whole, frame and margins included.
int FieldWidthFor(const QLineEdit* field, const QString& text);

// Sets `fields` (one column of a form) to one width: that of the widest of `texts` in any of
// them.
void FitFieldsToTexts(const QList<QLineEdit*>& fields, const QStringList& texts);

// Sizes the tank inputs, the controlled-level fields, the columns of the list view and the
// type description of the main window for their widest texts, then sizes the window at
// `designed`, or larger where its contents need more room; it may grow from there, never
// shrink.
void FitMainWindow(QMainWindow& window, QSize designed);
