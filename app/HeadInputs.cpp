// The head inputs of the later kinds: the crown and knuckle radii of a custom torispherical
// head, and a vertical cylinder's bottom and top, each with its height. They are hidden for
// every other kind, so the window keeps its designed look there.

#include "app/FieldLook.h"
#include "app/MainForm.h"
#include "app/RsQt.h"
#include "ui_main.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>

namespace {

HeadChoice ChoiceOf(const QComboBox* list) {
    const int index = list->currentIndex();
    return index < 0 ? HeadChoice::Flat : kHeadChoices[static_cast<std::size_t>(index)];
}

void Choose(QComboBox* list, HeadChoice choice) {
    const auto* found = std::ranges::find(kHeadChoices, choice);
    list->setCurrentIndex(static_cast<int>(found - kHeadChoices.begin()));
}

} // namespace

void TMainForm::SetUpHeadInputs() {
    for (QComboBox* list : {ui_->BottomCombo, ui_->TopCombo}) {
        for (HeadChoice choice : kHeadChoices)
            list->addItem(RsQ(HeadChoiceName(choice)));
        connect(list, &QComboBox::currentIndexChanged, this, &TMainForm::HeadChoiceChange);
    }
    ShowHeadInputs({});
}

void TMainForm::ShowHeadInputs(const InputSetup& setup) {
    const auto show = [](std::initializer_list<QWidget*> row, bool shown) {
        for (QWidget* widget : row)
            widget->setVisible(shown);
    };
    show({ui_->CrownLabel, ui_->CrownEdit, ui_->CrownUnit, ui_->KnuckleLabel, ui_->KnuckleEdit,
          ui_->KnuckleUnit},
         setup.headRadii);
    show({ui_->BottomLabel, ui_->BottomCombo, ui_->BottomHeightLabel, ui_->BottomHeightEdit,
          ui_->BottomHeightUnit, ui_->TopLabel, ui_->TopCombo, ui_->TopHeightLabel,
          ui_->TopHeightEdit, ui_->TopHeightUnit},
         setup.chosenHeads);
    // The two height fields stand one above the other, whatever the language's captions.
    const int captionWidth = std::max(ui_->BottomHeightLabel->sizeHint().width(),
                                      ui_->TopHeightLabel->sizeHint().width());
    for (QLabel* caption : {ui_->BottomHeightLabel, ui_->TopHeightLabel})
        caption->setMinimumWidth(captionWidth);
    // A change of type clears the heads as it clears the dimensions.
    for (QLineEdit* field :
         {ui_->CrownEdit, ui_->KnuckleEdit, ui_->BottomHeightEdit, ui_->TopHeightEdit})
        field->clear();
    Choose(ui_->BottomCombo, HeadChoice::Flat);
    Choose(ui_->TopCombo, HeadChoice::Flat);
    HeadChoiceChange();
    FitInputGroupToRows(setup.headRadii || setup.chosenHeads);
}

void TMainForm::HeadChoiceChange() {
    const struct {
        const QComboBox* list;
        std::array<QWidget*, 2> captions;
        QLineEdit* height;
    } heads[] = {
        {ui_->BottomCombo, {ui_->BottomHeightLabel, ui_->BottomHeightUnit}, ui_->BottomHeightEdit},
        {ui_->TopCombo, {ui_->TopHeightLabel, ui_->TopHeightUnit}, ui_->TopHeightEdit},
    };
    for (const auto& head : heads) {
        const bool takesHeight = headchoice::TakesHeight(ChoiceOf(head.list));
        for (QWidget* caption : head.captions)
            caption->setEnabled(takesHeight);
        head.height->setEnabled(takesHeight);
        if (takesHeight)
            SetWindowColour(head.height);
        else
            SetFaceColour(head.height);
    }
}

void TMainForm::FitInputGroupToRows(bool headRows) {
    // Before the group's designed size is known, the window is still being laid out.
    if (!designedInputGroup_.isValid())
        return;
    ui_->GroupBox1Layout->invalidate();
    // The rows keep the spacing of those above them: the group takes the height it would like.
    const QSize wanted(ui_->GroupBox1->minimumSizeHint().width(),
                       ui_->GroupBox1->sizeHint().height());
    ui_->GroupBox1->setFixedSize(headRows ? designedInputGroup_.expandedTo(wanted)
                                          : designedInputGroup_);
}

void TMainForm::ReadHeadChoices(TankInputTexts& texts) const {
    texts.bottom = ChoiceOf(ui_->BottomCombo);
    texts.top = ChoiceOf(ui_->TopCombo);
}

void TMainForm::ShowHeadChoices(const TankInputTexts& texts) {
    Choose(ui_->BottomCombo, texts.bottom);
    Choose(ui_->TopCombo, texts.top);
}
