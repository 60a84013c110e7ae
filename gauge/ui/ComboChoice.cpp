/*
 * Sets a combo box to a given text, preferring an existing item; findText compares whole texts and
 * their case.
 */
#include "gauge/ui/ComboChoice.h"

#include <QComboBox>

void ChooseText(QComboBox& list, const QString& text) {
    if (text.isEmpty())
        return;
    if (const int index = list.findText(text); index >= 0)
        list.setCurrentIndex(index);
    else if (list.isEditable())
        list.setEditText(text);
}
