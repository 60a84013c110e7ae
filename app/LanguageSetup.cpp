// The interface language: the messages, Qt's own dialogs and every window in the language
// of localization/<CODE>/<CODE>_table.lng beside the program.

#include "ancillary/LanguageFiles.h"
#include "ancillary/Localizer.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/SensorForm.h"
#include "reports/prn_info.h"
#include "ui_main.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QRadioButton>
#include <QTranslator>

namespace {

// Item `index` of a list (a list box's entry, or the index-th choice of a radio group) takes
// the file's text for `key`, keeping its own text when the file has none.
void TranslateListEntry(QWidget* window, const char* list, int index, const IniFile& file,
                        const char* key) {
    const auto translated = [&](const QString& current) {
        return QString::fromStdString(file.ReadString("TOther", key, current.toStdString()));
    };
    if (auto* combo = window->findChild<QComboBox*>(list)) {
        if (index < combo->count())
            combo->setItemText(index, translated(combo->itemText(index)));
    } else if (auto* group = window->findChild<QGroupBox*>(list)) {
        const auto choices = group->findChildren<QRadioButton*>();
        if (index < choices.size())
            choices[index]->setText(translated(choices[index]->text()));
    }
}

} // namespace

void TMainForm::LoadLanguageTexts() {
    ApplyResourceStringsOf(env_.programDir, app_->languageCode());

    // Qt's own dialogs and buttons; English is Qt's built-in language.
    QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_ = std::make_unique<QTranslator>();
    const QString code = QString::fromStdString(app_->languageCode()).toLower();
    if (qtTranslator_->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator_.get());
}

void TMainForm::ApplyLanguage(const std::string& code) {
    const std::filesystem::path folder = LanguageFolder(env_.programDir, code);
    const IniFile file(LanguageFilePath(env_.programDir, code)); // missing: reads as empty
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        localizer_ = new Localizer(file, this);
        localizer_->Translate(this);
        localizer_->TranslateWindowsShownLater();
    }

    // The entries the program sets itself, by their component paths.
    const struct {
        const char* key;
        QWidget* window;
        const char* list;
        int index;
    } others[] = {
        {"PrnInfoForm.RG.Items.Strings[0]", PrnInfoForm_, "RG", 0},
        {"PrnInfoForm.RG.Items.Strings[1]", PrnInfoForm_, "RG", 1},
        {"ReadForm.PageControl.Sheet1.Panel2.TypeCombo.Items.Strings[0]", ReadForm_, "TypeCombo",
         0},
        {"SensorForm.PageControl.Sheet1.Panel2.TypeCombo.Items.Strings[0]", SensorForm_,
         "TypeCombo", 0},
        {"SensorForm.PageControl.Sheet1.Panel2.TypeCombo.Items.Strings[1]", SensorForm_,
         "TypeCombo", 1},
        {"SensorForm.PageControl.Sheet1.Panel2.TypeCombo.Items.Strings[2]", SensorForm_,
         "TypeCombo", 2},
        {"SensorForm.PageControl.Sheet1.Panel2.TypeCombo.Items.Strings[3]", SensorForm_,
         "TypeCombo", 3},
    };
    for (const auto& entry : others)
        TranslateListEntry(entry.window, entry.list, entry.index, file, entry.key);
}

void TMainForm::SetUpLanguageMenu() {
    auto* choices = new QActionGroup(this);
    choices->addAction(ui_->LanguageRussian);
    choices->addAction(ui_->LanguageEnglish);
    (app_->languageCode() == "EN" ? ui_->LanguageEnglish : ui_->LanguageRussian)->setChecked(true);
}

void TMainForm::LanguageRussianExecute() {
    ChooseNextLanguage("RU");
}

void TMainForm::LanguageEnglishExecute() {
    ChooseNextLanguage("EN");
}

void TMainForm::ChooseNextLanguage(const std::string& code) {
    if (const auto saved = app_->SetNextLanguage(code); !saved) {
        ShowRefusal(saved.error());
        return;
    }
    // The windows keep the language they started with.
    if (code != app_->languageCode())
        env_.messages->Information(this, RsQ(rs::Id::LanguageAtNextStart));
}
