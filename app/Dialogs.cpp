/*
 * Asks the user for files, a printer, units, columns, tolerances, registry names and a serial
 * line, each call running one modal dialog and returning its answer or an empty result. The step
 * and report-details forms are passed in and reused, while the other dialogs are built on the
 * stack for each call. Where input can be refused, the dialog runs in a loop: an error is shown
 * through the message service and the same dialog opens again with what was typed. File questions
 * turn the program's "|" filter lists into Qt's form first, and both then go through one shared
 * helper.
 */
#include "app/Dialogs.h"

#include "app/DivForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"
#include "app/UnitChoices.h"
#include "core/NumberText.h"
#include "reports/prn_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

// Takes the parts in pairs of name and patterns, so a last name without patterns is dropped:
// "A|*.a|B" gives only "A (*.a)". An empty string gives an empty filter.
QString ToQtFilter(const QString& filters) {
    const QStringList parts = filters.split('|');
    QStringList qt;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt parts patterns with spaces and whole filters with ";;", so a ";" left inside the
        // brackets would not separate patterns.
        patterns.replace(';', ' ');
        qt << parts[i] + " (" + patterns + ")";
    }
    return qt.join(";;");
}

namespace {

// Shared end of the open and save questions: only the first selected file is returned, and an
// accepted dialog with no file counts as cancelled.
std::optional<Dialogs::FileChoice> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The filters keep the order they were given in, so the position found plus one is the 1-based
    // index callers expect: the second filter gives 2. A filter not found in the list gives -1 + 1
    // = 0.
    const QStringList filters = dialog.nameFilters();
    return Dialogs::FileChoice{dialog.selectedFiles().front(),
                               static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

} // namespace

// Keeps references only, so both forms and the message service must outlive this object.
QtDialogs::QtDialogs(TDivForm& stepDialog, TPrnInfoForm& detailsDialog, MessageService& messages)
    : stepDialog_(stepDialog), detailsDialog_(detailsDialog), messages_(messages) {}

namespace {

// "OK" and "Cancel" as the last row of a dialog's form.
void AddOkCancel(QDialog& dialog, QFormLayout& form) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Adding the row makes the dialog the owner of the buttons, provided the form is already
    // installed on that dialog. Call this after the other rows, since the row goes at the end.
    form.addRow(buttons);
}

// Puts the dialog's middle over the owner's; without an owner the position is left alone. The
// dialog's present size is used, so any resize has to come first. An owner at (100, 100) sized 800
// by 600 has its centre at (499, 399); a 400 by 200 dialog, centred at (199, 99), moves to (300,
// 300).
void CentreOn(QWidget& dialog, const QWidget* owner) {
    if (owner != nullptr)
        dialog.move(owner->geometry().center() - dialog.rect().center());
}

} // namespace

std::optional<ReportDetails> QtDialogs::AskReportDetails(QWidget* owner) {
    CentreOn(detailsDialog_, owner);
    if (detailsDialog_.exec() != QDialog::Accepted)
        return std::nullopt;
    return detailsDialog_.Details();
}

// The caller's printer is set up in place, so nothing but the yes or no has to be returned.
bool QtDialogs::ChoosePrinter(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<Dialogs::FileChoice> QtDialogs::OpenFile(QWidget* owner, const QString& title,
                                                       const QString& folder,
                                                       const QString& lastName,
                                                       const QString& filters) {
    QFileDialog dialog(owner, title, folder, ToQtFilter(filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts only the name of a file that exists; saving uses AnyFile because the name may be
    // new.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    return Run(dialog);
}

std::optional<Dialogs::FileChoice> QtDialogs::SaveFile(QWidget* owner, const QString& title,
                                                       const QString& folder,
                                                       const QString& filters,
                                                       const QString& defaultSuffix) {
    QFileDialog dialog(owner, title, folder, ToQtFilter(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Holds until the user picks another filter; the handler below then replaces it.
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without an extension gets the one of the chosen format.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         // A filter without a "*." pattern gives no suffix, and the one set before
                         // stays in force.
                         if (const QString suffix = FilterSuffix(filter); !suffix.isEmpty())
                             dialog.setDefaultSuffix(suffix);
                     });
    return Run(dialog);
}

// Expects Qt's form of a filter. In "Name (*.a *.b)" the star is at 6 and the next space at 9, so
// one character from 8 is taken: "a". No "*." gives an empty string.
QString FilterSuffix(const QString& qtFilter) {
    const qsizetype star = qtFilter.indexOf("*.");
    if (star < 0)
        return {};
    // The search starts at the star because the filter's name may hold spaces or brackets of its
    // own. With no end mark found, the rest of the string is taken.
    const qsizetype end = qtFilter.indexOf(QRegularExpression("[ ;)]"), star);
    return qtFilter.mid(star + 2, end < 0 ? -1 : end - star - 2);
}

// Repeats until a whole number of at least 1 is entered or the dialog is cancelled. The form is
// shared, so the text of a refused try, or of an earlier call, is still there when it opens again.
std::optional<int> QtDialogs::AskStep(QWidget* owner) {
    CentreOn(stepDialog_, owner);
    for (;;) {
        if (stepDialog_.exec() != QDialog::Accepted)
            return std::nullopt;
        const QString text = stepDialog_.Edit()->text();
        const auto step = numtext::ParseInt(text.toStdString());
        if (!step) {
            messages_.Error(&stepDialog_, RsQ(rs::Id::NotANumber, {text.toStdString()}));
        } else if (*step < 1) {
            // A step below 1 mm would need endless rows.
            messages_.Error(&stepDialog_, RsQ(rs::Id::EnterStep));
        } else {
            return *step;
        }
    }
}

// Returns either a sheet alone, leaving both columns unset, or a sheet with two different columns.
// One column chosen without the other is refused, as is the same column twice.
std::optional<PointsSheetChoice> QtDialogs::AskPointsSource(QWidget* owner,
                                                            const std::vector<std::string>& sheets,
                                                            const PointsSheetChoice& proposed,
                                                            const QString& why) {
    QDialog dialog(owner);
    dialog.setWindowTitle(RsQ(rs::Id::PointsSourceCaption));
    auto* form = new QFormLayout(&dialog);
    if (!why.isEmpty()) {
        auto* text = new QLabel(why);
        text->setWordWrap(true);
        form->addRow(text);
    }
    auto* sheet = new QComboBox;
    for (const std::string& name : sheets)
        sheet->addItem(QString::fromStdString(name));
    // The list cannot be edited, so a proposed name that is not among the sheets changes nothing
    // and the first sheet stays chosen.
    if (proposed.sheet)
        sheet->setCurrentText(QString::fromStdString(*proposed.sheet));
    form->addRow(RsQ(rs::Id::SheetLabel), sheet);
    // The first entry leaves the columns to the numbers on the sheet.
    const auto columnCombo = [](std::optional<int> chosen) {
        auto* combo = new QComboBox;
        combo->addItem(RsQ(rs::Id::ColumnsByNumbers));
        // Columns are counted from 0, and only the first 26 are offered.
        for (int column = 0; column < 26; ++column)
            combo->addItem(QString::fromStdString(ColumnName(column)));
        // Entry 0 is taken, so column n stands at entry n + 1: column 2 is shown by entry 3, and
        // reading the answer takes the 1 off again.
        combo->setCurrentIndex(chosen ? *chosen + 1 : 0);
        return combo;
    };
    auto* level = columnCombo(proposed.levelColumn);
    auto* volume = columnCombo(proposed.volumeColumn);
    form->addRow(RsQ(rs::Id::LevelColumnLabel), level);
    form->addRow(RsQ(rs::Id::VolumeColumnLabel), volume);
    AddOkCancel(dialog, *form);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        PointsSheetChoice choice;
        // With no sheets to list the index is -1, and the choice is returned without a sheet.
        if (sheet->currentIndex() >= 0)
            choice.sheet = sheet->currentText().toStdString();
        const bool byNumbers = level->currentIndex() == 0 && volume->currentIndex() == 0;
        if (byNumbers)
            return choice;
        if (level->currentIndex() > 0 && volume->currentIndex() > 0 &&
            level->currentIndex() != volume->currentIndex()) {
            choice.levelColumn = level->currentIndex() - 1;
            choice.volumeColumn = volume->currentIndex() - 1;
            return choice;
        }
        messages_.Error(&dialog, RsQ(rs::Id::ChooseTwoColumns));
    }
}

std::optional<units::TableUnits> QtDialogs::AskFileUnits(QWidget* owner) {
    QDialog dialog(owner);
    dialog.setWindowTitle(RsQ(rs::Id::FileUnitsCaption));
    auto* form = new QFormLayout(&dialog);
    // Most files are the program's own, in mm and m³: those come first and are proposed.
    auto* level = new QComboBox;
    level->setObjectName(QStringLiteral("FileLevelUnit"));
    for (const auto& [unit, name] : kLengthChoices)
        level->addItem(UnitChoiceText(unit, name));
    auto* volume = new QComboBox;
    volume->setObjectName(QStringLiteral("FileVolumeUnit"));
    for (const auto& [unit, name] : kVolumeChoices)
        volume->addItem(UnitChoiceText(unit, name));
    form->addRow(RsQ(rs::Id::FileLevelUnitLabel), level);
    form->addRow(RsQ(rs::Id::FileVolumeUnitLabel), volume);
    AddOkCancel(dialog, *form);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The chosen row is used as an index into the same arrays that filled the lists, so the lists
    // must hold every entry in array order.
    return units::TableUnits{kLengthChoices[std::size_t(level->currentIndex())].first,
                             kVolumeChoices[std::size_t(volume->currentIndex())].first};
}

// Both values must be finite and not negative. They are collected in a local copy that is returned
// only when both pass, so `current` is never changed.
std::optional<DimensionTolerances> QtDialogs::AskTolerances(QWidget* owner,
                                                            const DimensionTolerances& current) {
    // The present values are written with the system's own decimal separator, though either one is
    // accepted when reading.
    const char separator = QLocale::system().decimalPoint().front().toLatin1();
    QDialog dialog(owner);
    dialog.setWindowTitle(RsQ(rs::Id::TolerancesCaption));
    auto* form = new QFormLayout(&dialog);
    auto* explained = new QLabel(RsQ(rs::Id::TolerancesExplained));
    explained->setWordWrap(true);
    form->addRow(explained);
    const auto field = [&](double value) {
        return new QLineEdit(QString::fromStdString(numtext::FormatGeneral(value, separator)));
    };
    auto* length = field(current.lengthMm);
    auto* tilt = field(current.tiltDeg);
    length->setObjectName(QStringLiteral("ToleranceLength"));
    tilt->setObjectName(QStringLiteral("ToleranceTilt"));
    form->addRow(RsQ(rs::Id::ToleranceLengthLabel), length);
    form->addRow(RsQ(rs::Id::ToleranceTiltLabel), tilt);
    AddOkCancel(dialog, *form);
    dialog.resize(420, dialog.sizeHint().height());
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        DimensionTolerances tolerances;
        QLineEdit* wrong = nullptr;
        // Pairs each field with the member it fills; the length is checked first, so it is the one
        // reported when both are wrong.
        for (const auto& [edit, value] :
             {std::pair{length, &tolerances.lengthMm}, std::pair{tilt, &tolerances.tiltDeg}}) {
            // Either separator: a point is what most people type whatever their locale.
            const std::string text = edit->text().trimmed().toStdString();
            // An empty field means a tolerance of 0 and is not an error.
            const auto parsed =
                text.empty() ? std::optional<long double>(0) : numtext::ParseAnySeparator(text);
            // The check is made after narrowing to double, as a long double can be finite and
            // still too large for one.
            if (!parsed || !std::isfinite(double(*parsed)) || *parsed < 0) {
                wrong = edit;
                break;
            }
            *value = double(*parsed);
        }
        if (!wrong)
            return tolerances;
        messages_.Error(&dialog,
                        RsQ(rs::Id::DimensionToleranceInvalid, {wrong->text().toStdString()}));
        wrong->setFocus();
    }
}

// Site and tank are both required and the note may be empty; all three are returned trimmed. A
// name that is not in `known` is accepted as typed.
std::optional<Dialogs::RegistryPlace>
QtDialogs::AskRegistryPlace(QWidget* owner, const std::vector<RegistryDesk::SiteTanks>& known,
                            const RegistryPlace& proposed) {
    QDialog dialog(owner);
    dialog.setWindowTitle(RsQ(rs::Id::RegistrySaveCaption));
    auto* form = new QFormLayout(&dialog);
    auto* explained = new QLabel(RsQ(rs::Id::RegistrySaveExplained));
    explained->setWordWrap(true);
    form->addRow(explained);
    const auto editableList = [](const QString& name) {
        auto* list = new QComboBox;
        list->setEditable(true);
        // Pressing Enter in the field must not add the typed text to the list, which offers known
        // names only.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setObjectName(name);
        return list;
    };
    QComboBox* site = editableList(QStringLiteral("RegistrySite"));
    QComboBox* tank = editableList(QStringLiteral("RegistryTank"));
    for (const RegistryDesk::SiteTanks& entry : known)
        site->addItem(QString::fromStdString(entry.site.name));
    // The tanks offered are those of the site typed or chosen.
    const auto offerTanks = [&known, tank](const QString& siteName) {
        // Clearing an editable list also empties its text, and the first item added then becomes
        // the text. The typed name is therefore kept aside and put back at the end, even if the
        // new site has no such tank.
        const QString typed = tank->currentText();
        tank->clear();
        for (const RegistryDesk::SiteTanks& entry : known) {
            // Letter case is ignored, so typing "north" offers the tanks of "North". The loop does
            // not stop at a match: sites whose names differ only in case add their tanks together.
            if (QString::fromStdString(entry.site.name).compare(siteName, Qt::CaseInsensitive) != 0)
                continue;
            for (const registry::Tank& each : entry.tanks)
                tank->addItem(QString::fromStdString(each.name));
        }
        tank->setCurrentText(typed);
    };
    QObject::connect(site, &QComboBox::currentTextChanged, &dialog, offerTanks);
    site->setCurrentText(QString::fromStdString(proposed.site));
    // Setting the site above signals only a change of text. If the proposed site is the first in
    // the list, it is already shown and no signal comes, so the tanks are filled here directly.
    offerTanks(site->currentText());
    // Comes after the tanks are filled, because filling them restores whatever text the field had
    // before.
    tank->setCurrentText(QString::fromStdString(proposed.tank));
    auto* note = new QLineEdit(QString::fromStdString(proposed.note));
    note->setObjectName(QStringLiteral("RegistryNote"));
    form->addRow(RsQ(rs::Id::RegistrySiteLabel), site);
    form->addRow(RsQ(rs::Id::RegistryTankLabel), tank);
    form->addRow(RsQ(rs::Id::RegistryNoteLabel), note);
    AddOkCancel(dialog, *form);
    dialog.resize(460, dialog.sizeHint().height());
    CentreOn(dialog, owner);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Names of spaces alone count as empty. The site is looked at first, so it gets the focus
        // when both are missing.
        QComboBox* empty = site->currentText().trimmed().isEmpty()   ? site
                           : tank->currentText().trimmed().isEmpty() ? tank
                                                                     : nullptr;
        if (!empty)
            return RegistryPlace{site->currentText().trimmed().toStdString(),
                                 tank->currentText().trimmed().toStdString(),
                                 note->text().trimmed().toStdString()};
        messages_.Error(&dialog, RsQ(rs::Id::RegistryNameEmpty));
        empty->setFocus();
    }
}

// Asks once, without a loop: accepting with a blank port gives the same empty result as
// cancelling, and no message is shown.
std::optional<Dialogs::CommissioningLine>
QtDialogs::AskCommissioningLine(QWidget* owner, const std::string& siteName,
                                const QStringList& ports, const CommissioningLine& proposed) {
    QDialog dialog(owner);
    dialog.setWindowTitle(RsQ(rs::Id::CommissioningLineCaption));
    auto* form = new QFormLayout(&dialog);
    auto* explained = new QLabel(RsQ(rs::Id::CommissioningLineExplained, {siteName}));
    explained->setWordWrap(true);
    form->addRow(explained);
    auto* port = new QComboBox;
    port->setObjectName(QStringLiteral("CommissioningPort"));
    port->setEditable(true); // a device the system does not list can be typed
    port->addItems(ports);
    // The field is editable, so a proposed port is shown even when it is not among `ports`.
    port->setCurrentText(proposed.port);
    auto* verify = new QCheckBox(RsQ(rs::Id::CommissioningVerifyLabel));
    verify->setObjectName(QStringLiteral("CommissioningVerify"));
    verify->setChecked(proposed.verify);
    form->addRow(RsQ(rs::Id::CommissioningPortLabel), port);
    form->addRow(verify);
    AddOkCancel(dialog, *form);
    dialog.resize(460, dialog.sizeHint().height());
    CentreOn(dialog, owner);
    if (dialog.exec() != QDialog::Accepted || port->currentText().trimmed().isEmpty())
        return std::nullopt;
    return CommissioningLine{port->currentText().trimmed(), verify->isChecked()};
}
