// livex-window-pictures PROGRAM_DIR CODE OUT_DIR: draws the program's windows in the language
// CODE, as they look with a computed table, into PNG pictures for the manual. It runs the
// real windows offscreen over a copy of the program's data, so the pictures follow every
// change of the windows.

#include "ancillary/AboutBox.h"
#include "ancillary/AboutTexts.h"
#include "ancillary/SystemDescription.h"
#include "app/MainForm.h"
#include "app/MeasureForm.h"
#include "app/MessageService.h"
#include "app/RegistryForm.h"
#include "application/RegistryDesk.h"
#include "calc/ExactVolume.h"
#include "gauge/WritePreparation.h"
#include "gauge/ui/PeriodForm.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/SensorForm.h"
#include "platform/IniFile.h"
#include "platform/SystemInfo.h"
#include "reports/graph_form.h"
#include "reports/prn_info.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// Nothing to ask a user here: any message is a fault of the drawing, printed and failed on.
class FailingMessages final : public MessageService {
public:
    // The flag is never cleared, so one message at any point makes main return 1 even if every
    // picture was saved.
    void Show(QWidget*, Kind, const QString&, const QString& text) override {
        std::fprintf(stderr, "livex-window-pictures: %s\n", qPrintable(text));
        failed = true;
    }
    bool Ask(QWidget* owner, const QString& caption, const QString& text) override {
        Show(owner, Kind::Question, caption, text);
        return false;
    }
    bool failed = false;
};

// Handling one event can post others, so the queue is run several times before a window is drawn
// or its state is read.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The window must be shown and its events handled before the grab, so that its layout is done. It
// is hidden afterwards, which is why main shows the main form again after its own picture.
bool Save(QWidget* window, const QDir& out, const char* name) {
    window->show();
    Settle();
    const bool saved = window->grab().save(out.filePath(name));
    window->hide();
    if (!saved)
        std::fprintf(stderr, "livex-window-pictures: cannot write %s\n",
                     qPrintable(out.filePath(name)));
    return saved;
}

// Finds a child at any depth by object name and type, and gives null when none matches; renaming a
// widget in a window therefore means changing the name here too.
template <class T>
T* Part(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// A copy of the program's data with the interface language `code`.
bool CopyProgramData(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::string& code) {
    std::error_code error;
    for (const char* item : {"table.ini", "images", "localization"})
        std::filesystem::copy(from / item, to / item, std::filesystem::copy_options::recursive,
                              error);
    if (error) {
        std::fprintf(stderr, "livex-window-pictures: %s\n", error.message().c_str());
        return false;
    }
    // The language goes into the copied table.ini, so the settings in the program's own directory
    // stay as they were.
    return static_cast<bool>(IniFile(to / "table.ini").WriteString("General", "LANGUAGE", code));
}

// Computes the table of a horizontal tank with elliptical ends, as a user does.
bool ComputeSampleTable(TMainForm& form) {
    auto* types = Part<QComboBox>(&form, "TypeCombo");
    types->setCurrentIndex(0);
    // Qt emits `activated` only for a choice made by the user, so setting the index in code has to
    // be followed by this signal for the form to react.
    emit types->activated(0);
    Settle(); // the choice is taken in a queued call
    Part<QLineEdit>(&form, "DimEdit1")->setText("2000");
    Part<QLineEdit>(&form, "DimEdit2")->setText("6000");
    Part<QLineEdit>(&form, "DimEdit3")->setText("500");
    Part<QLineEdit>(&form, "DimEdit4")->setText("10");
    Part<QAction>(&form, "Create")->trigger();
    // The wait is limited to 60 seconds, so a computation that never finishes fails the run
    // instead of hanging it. Events are served meanwhile, with a 10 ms pause to spare the
    // processor.
    const QDeadlineTimer deadline(60000);
    while (form.IsBusy() && !deadline.hasExpired()) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    Settle();
    return !form.IsBusy() && form.application().table().RowCount() > 0;
}

// The measurements window over the sample table: a filling of its tank read by a gauge whose
// zero sits 15 mm above the bottom, fitted with the offset free and the table checked.
bool ShowMeasurements(TMainForm& form) {
    TMeasureForm* window = form.measureWindow();
    // These dimensions repeat the ones typed in ComputeSampleTable; if they differed, the measured
    // points would belong to another tank than the table they are checked against.
    const auto shape = ShapeOf(3, 2000, 6000, 500, 0);
    std::vector<MeasuredPoint> points;
    for (int i = 0; i < 20; ++i) {
        // Twenty true levels evenly spaced from 4% to 96% of the height: with a maxLevel of 2000
        // they run from 80 to 1920, keeping clear of the empty and full ends.
        const double t = shape->maxLevel * (0.04 + 0.92 * i / 19);
        // The gauge reading is 15 below the true level, so 80 is read as 65, while the volume is
        // that of the true level. The sine adds a deviation of at most 0.04%, the same in every
        // run, so the points scatter like real ones but the picture stays repeatable.
        points.push_back({std::round(t - 15), std::round(ExactLevelVolume(*shape, t) *
                                                         (1 + 0.0004 * std::sin(2.3 * i)) * 1e4) /
                                                  1e4});
    }
    window->SetPoints(points);
    Part<QComboBox>(window, "FitTypeCombo")->setCurrentIndex(0);
    Part<QCheckBox>(window, "HoldLevelOffset")->setChecked(false);
    Part<QPushButton>(window, "FitButton")->click();
    Part<QPushButton>(window, "CheckButton")->click();
    // The enabled PDF button is taken as the sign that the fit and the check went through.
    return Part<QPushButton>(window, "PdfButton")->isEnabled();
}

// The registry window over a registry of its own: a site whose first tank holds the sample
// table twice (computed, then saved again after a check) and has been printed.
bool ShowRegistry(TMainForm& form, const std::string& code) {
    const bool russian = code == "RU";
    const std::string site = russian ? "Нефтебаза №2" : "Depot 2";
    TankFields fields;
    fields.typeIndex = 0;
    // The first four texts are the sample dimensions and step again, so the saved fields describe
    // the table on show.
    fields.texts = {"2000", "6000", "500", "10", "", "0", "1"};
    RegistryDesk desk(form.application());
    // Both rounds use the same site and tank name and differ only in the note, which gives the
    // tank its two entries.
    for (const char* note : {russian ? "расчет по паспорту" : "from the data sheet",
                             russian ? "после зачистки" : "after cleaning"}) {
        if (!desk.SaveTableOnShow(site, russian ? "Р-1" : "T-1", note, fields))
            return false;
    }
    RegistryDesk::Happening printed;
    printed.kind = registry::EventKind::Printed;
    printed.fileName = russian ? "Р-1.pdf" : "T-1.pdf";
    // The event names no tank and applies to the table on show, so it is recorded before the
    // second tank is saved.
    if (!desk.RecordForTableOnShow(printed) ||
        !desk.SaveTableOnShow(site, russian ? "Р-2" : "T-2", "", fields))
        return false;
    TRegistryForm* window = form.registryWindow();
    window->resize(1100, 560);
    // The window is refreshed after the saves, so that the new tanks are there to be chosen.
    if (!window->Refresh())
        return false;
    const auto place = desk.Browse(russian ? "Р-1" : "T-1");
    return place && !place->empty() && window->ChooseTank(place->front().tanks.at(0).id);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "Usage: livex-window-pictures PROGRAM_DIR CODE OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path programDir = argv[1];
    const std::string code = argv[2];
    const QDir out(QString::fromLocal8Bit(argv[3]));
    QDir().mkpath(out.path());
    application.setWindowIcon(QIcon(":/icons/livex.png"));

    // Declared before the form, so the temporary folder is removed only after the form that works
    // on it has been destroyed.
    QTemporaryDir data;
    if (!data.isValid() || !CopyProgramData(programDir, data.path().toStdString(), code))
        return 1;
    FailingMessages messages;
    AppEnvironment environment;
    environment.programDir = data.path().toStdString();
    environment.userLanguageIsRussian = code == "RU";
    environment.decimalSeparator = code == "RU" ? ',' : '.';
    environment.locale = QLocale(code == "RU" ? QLocale::Russian : QLocale::English);
    environment.messages = &messages;
    // Fixed port names keep the pictures independent of the machine they are drawn on.
    environment.listSerialPorts = [] {
        return QStringList{"/dev/ttyUSB0", "/dev/ttyS0"};
    };
    TMainForm form(environment);
    form.show();
    Settle();
    if (!ComputeSampleTable(form) || messages.failed)
        return 1;
    const CalibrationTable& table = form.application().table();

    // Results are gathered with `&=`, which evaluates its right side even after a failure: one
    // picture that cannot be written does not stop the rest, but still makes the exit code 1.
    bool saved = Save(&form, out, "main.png");
    form.show(); // the dialogs are drawn over the main window's texts
    Settle();

    saved &= Save(form.findChild<QDialog*>("TDivForm"), out, "step.png");

    auto* graph = form.findChild<TGraphForm*>();
    graph->FillSeries(table);
    saved &= Save(graph, out, "graph.png");

    saved &= Save(form.findChild<TPrnInfoForm*>(), out, "details.png");

    TSensorForm* write = form.writeDialog();
    write->SetPorts({"/dev/ttyUSB0", "/dev/ttyS0"});
    write->UpdateForChosenType();
    // No gauge is involved, so the information is filled in by hand. Height and step must agree
    // with the 2000 and 10 typed for the sample; the volume and number of points are taken from
    // the form and its table.
    gauge::WritePreparation prepared;
    prepared.heightText = "2000";
    prepared.fullVolumeText = Part<QLineEdit>(&form, "DimEdit5")->text().toStdString();
    prepared.pointsText = std::to_string(table.RowCount());
    prepared.stepText = "10";
    write->ShowInformation(prepared);
    saved &= Save(write, out, "write.png");
    auto* pages = Part<QTabWidget>(write, "PageControl");
    pages->setCurrentIndex(1);
    saved &= Save(write, out, "write-details.png");
    // The dialog is used again for access.png, so it goes back to its first page.
    pages->setCurrentIndex(0);

    TReadForm* read = form.readDialog();
    read->SetPorts({"/dev/ttyUSB0", "/dev/ttyS0"});
    read->SelectFirstType();
    saved &= Save(read, out, "read.png");

    auto* period = form.findChild<TPeriodForm*>();
    period->PeriodEdit()->setText("7");
    saved &= Save(period, out, "period.png");

    // The write dialog also serves as the access level dialog; its usual look is restored once the
    // picture is taken.
    write->DressForAccessLevel(gauge::AccessLevel::Administrator, "8051");
    saved &= Save(write, out, "access.png");
    write->RestoreFromAccessLevel();

    if (!ShowMeasurements(form))
        return 1;
    saved &= Save(form.measureWindow(), out, "measure.png");

    QTemporaryDir registryFolder;
    // Set before ShowRegistry creates its desk, so the sample tanks are stored in the temporary
    // folder and not in a registry already in use.
    qputenv("LIVEX_REGISTRY", registryFolder.filePath("registry.sqlite").toUtf8());
    if (!ShowRegistry(form, code))
        return 1;
    saved &= Save(form.registryWindow(), out, "registry.png");

    auto* about = form.findChild<TAboutBox*>();
    // The amount may be unavailable, in which case the memory line is left empty.
    const auto memory = AvailableMemoryBytes();
    about->SetSystemLines(QString::fromStdString(DescribeRunningSystem()),
                          memory ? QString::fromStdString(FreeMemoryLine(
                                       *memory, environment.locale.groupSeparator().toStdString()))
                                 : QString());
    saved &= Save(about, out, "about.png");

    form.close();
    return saved && !messages.failed ? 0 : 1;
}
