#pragma once
// Choosing a remembered text in a list of a gauge dialog.

#include <QString>

class QComboBox;

// Chooses `text` in `list`: its item when the list has one, else typed in where the list takes
// typed texts; an empty text, or one a fixed list lacks, leaves the choice as it is.
void ChooseText(QComboBox& list, const QString& text);
