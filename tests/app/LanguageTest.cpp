// The interface language: with LANGUAGE=EN every window of the program speaks English, a
// language file lacking an entry leaves only that entry as designed, and without the
// language's folder the windows keep their Russian texts.

#include "ancillary/AboutBox.h"
#include "core/Rs.h"
#include "reports/graph_form.h"
#include "tests/app/MainWindowHarness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Every text a user can see in `window` and the windows it holds, as "where: text".
QStringList VisibleTexts(QWidget* window) {
    QStringList texts;
    // Empty texts are left out, and the object name goes in front so that a failing comparison
    // says which part is wrong.
    auto add = [&texts](const QObject* part, const QString& text) {
        if (!text.isEmpty())
            texts << part->objectName() + ": " + text;
    };
    // The window itself is put in by hand because findChildren returns only what lies below it.
    // Dialogs owned by the window are found as children that are windows in their own right.
    QList<QWidget*> windows{window};
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->isWindow())
            windows << child;
    for (QWidget* w : windows)
        add(w, w->windowTitle());
    // The search is recursive and its order follows the object tree, so two windows built the same
    // way give lists that can be compared entry by entry.
    for (QObject* part : window->findChildren<QObject*>()) {
        if (auto* action = qobject_cast<QAction*>(part)) {
            add(part, action->text());
            add(part, action->toolTip());
            add(part, action->statusTip());
        } else if (auto* menu = qobject_cast<QMenu*>(part)) {
            add(part, menu->title());
        } else if (auto* label = qobject_cast<QLabel*>(part)) {
            add(part, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(part)) {
            // Check boxes, radio buttons and push buttons all derive from QAbstractButton, so this
            // one branch covers them.
            add(part, button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(part)) {
            add(part, group->title());
        } else if (auto* edit = qobject_cast<QLineEdit*>(part)) {
            add(part, edit->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(part)) {
            // Takes the whole list and not just the current entry, as an untranslated item would
            // otherwise go unnoticed until somebody opened the list.
            for (int i = 0; i < combo->count(); ++i)
                add(part, combo->itemText(i));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(part)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(part, tabs->tabText(i));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(part); view && view->model()) {
            // Only the column titles are read; the cells hold data. The condition above also skips
            // a view that has no model yet.
            for (int i = 0; i < view->model()->columnCount(); ++i)
                add(part, view->model()->headerData(i, Qt::Horizontal).toString());
        }
        // Stands apart from the chain above because a widget of any kind can have hints in
        // addition to its own text.
        if (auto* widget = qobject_cast<QWidget*>(part)) {
            add(part, widget->toolTip());
            add(part, widget->statusTip());
        }
    }
    return texts;
}

// Keeps the entries with at least one character from U+0400 to U+04FF. The object name in front of
// the text is searched as well.
QStringList Cyrillic(const QStringList& texts) {
    return texts.filter(QRegularExpression("[\\x{0400}-\\x{04FF}]"));
}

// A program folder with the shipped catalogue and language files.
struct LanguageWindow {
    // Puts the files in place without opening the window, so a test can still change or remove
    // some of them before it calls Show().
    explicit LanguageWindow(const std::string& name, const std::string& language) : window(name) {
        window.UseShippedCatalogue(language);
        std::filesystem::copy(std::filesystem::path(LIVEX_SOURCE_DATA_DIR) / "localization",
                              window.dir.path() / "localization",
                              std::filesystem::copy_options::recursive);
    }
    // The resource strings are shared by the whole process, so a language left loaded here would
    // leak into the next test.
    ~LanguageWindow() { rs::ResetTexts(); }

    // For EN this gives localization/EN/EN_table.lng in the program folder.
    std::filesystem::path LanguageFile(const std::string& code) const {
        return window.dir.path() / "localization" / code / (code + "_table.lng");
    }
    TMainForm& Show() {
        TMainForm& form = window.Open();
        form.show();
        QApplication::processEvents();
        return form;
    }

    MainWindowHarness window;
};

} // namespace

TEST(Language, EnglishThroughoutEveryWindow) {
    LanguageWindow english("language_en", "EN");
    TMainForm& form = english.Show();

    const QStringList texts = VisibleTexts(&form);
    EXPECT_TRUE(Cyrillic(texts).isEmpty()) << Cyrillic(texts).join("\n").toStdString();
    // One sample each from a menu, an action, a table title, a label, a radio button, a combo and
    // a button. Without them the check above would also pass on texts that were never collected.
    for (const char* expected : {"MenuTable: Table", "Create: Calculate", "Table: Level, mm",
                                 "Label2: Height (H):", "RGItem1: Provided by the customer",
                                 "TypeCombo: UZK-310-B204", "OKButton: OK"})
        EXPECT_TRUE(texts.contains(expected)) << expected;

    // The graph's axes and the messages come from the resource strings.
    auto* graph = form.findChild<TGraphForm*>();
    const auto axes = graph->Chart()->chart()->axes();
    // Stops here if the chart has no axes, as the loop below would then check nothing.
    ASSERT_EQ(axes.size(), 2);
    for (const QAbstractAxis* axis : axes)
        EXPECT_TRUE(Cyrillic({axis->titleText()}).isEmpty()) << axis->titleText().toStdString();
    EXPECT_EQ(rs::Text(rs::Id::EnterStep), "Enter the calibration step.");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");

    // A window made after the first showing is translated when it shows.
    auto* later = new TAboutBox(&form);
    later->show();
    QApplication::processEvents();
    EXPECT_EQ(later->windowTitle(), "About");
    later->close();
}

TEST(Language, TheRussianFileShowsTheDesignedTextsAndQtSpeaksRussian) {
    // The Russian file names the same parts with the texts the windows are designed with:
    // applying it changes nothing a user sees.
    LanguageWindow designed("language_designed", "RU");
    // With the folder gone nothing can be applied, so the texts read next are the ones the windows
    // were built with.
    std::filesystem::remove_all(designed.window.dir.path() / "localization");
    const QStringList design = VisibleTexts(&designed.Show());

    LanguageWindow russian("language_ru", "RU");
    // List equality covers order and count too, so a text that the file adds, drops or alters
    // makes this fail.
    EXPECT_EQ(VisibleTexts(&russian.Show()), design);
    EXPECT_EQ(rs::Text(rs::Id::EnterStep), "Введите шаг градуировки.");
}

TEST(Language, AMissingEntryOfTOtherKeepsOnlyThatEntry) {
    LanguageWindow english("language_tother", "EN");
    const std::filesystem::path file = english.LanguageFile("EN");
    // Binary mode keeps the line ends as they are, so the file differs from the shipped one by the
    // removed line alone.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "SensorForm.PageControl.Sheet1.Panel2.TypeCombo.Items.Strings[2]=";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // Removes the line with its line feed: with the key at 100 and the line feed at 180, 180 + 1 -
    // 100 = 81 characters go. On a last line without a line feed npos + 1 wraps to 0 and the huge
    // count makes erase stop at the end of the text.
    text.erase(at, text.find('\n', at) + 1 - at);
    // The temporary stream closes at the end of this statement, so the shortened file is on disk
    // before the window reads it.
    std::ofstream(file, std::ios::binary) << text;

    TMainForm& form = english.Show();
    QWidget* sensor = nullptr;
    for (QWidget* child : form.findChildren<QWidget*>())
        if (child->objectName() == "TSensorForm")
            sensor = child;
    ASSERT_NE(sensor, nullptr);
    auto* types = sensor->findChild<QComboBox*>("TypeCombo");
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    // The index in the key counts from 0, so Strings[2] is the third item. It alone stays Russian
    // while its neighbours are translated.
    EXPECT_EQ(items, (QStringList{"ORIN", "UZK-310-B204", "УЗК-400", "UZK-310-B211"}));
    EXPECT_EQ(sensor->windowTitle(), "Write table");
}

TEST(Language, WithoutTheLanguagesFolderTheWindowsStayRussian) {
    LanguageWindow english("language_no_folder", "EN");
    // Only the EN folder goes; the rest of the localization folder stays, so it is the chosen
    // language that cannot be loaded.
    std::filesystem::remove_all(english.window.dir.path() / "localization" / "EN");
    english.Show();
    EXPECT_EQ(english.window.Find<QMenu>("MenuTable")->title(), "Таблица");
    EXPECT_EQ(english.window.Find<QAction>("Create")->text(), "Рассчитать");
    EXPECT_EQ(rs::Text(rs::Id::EnterStep), "Введите шаг градуировки.");
    // The catalogue still speaks the chosen language.
    EXPECT_EQ(english.window.Find<QComboBox>("TypeCombo")->itemText(1), "Horizontal, flat ends");
}

TEST(Language, TheLanguageMenuKeepsTheChoiceForTheNextStart) {
    LanguageWindow russian("language_menu", "RU");
    russian.Show();
    auto* english = russian.window.Find<QAction>("LanguageEnglish");
    auto* own = russian.window.Find<QAction>("LanguageRussian");
    EXPECT_TRUE(own->isChecked());
    EXPECT_FALSE(english->isChecked());
    const std::filesystem::path ini = russian.window.dir.path() / "table.ini";

    english->trigger();
    // A fresh IniFile is made for each check, so the value comes from the disk and not from the
    // window's memory.
    EXPECT_EQ(IniFile(ini).ReadString("General", "LANGUAGE", ""), "EN");
    ASSERT_EQ(russian.window.messages.boxes.size(), 1u);
    EXPECT_EQ(russian.window.messages.boxes[0].kind, MessageService::Kind::Information);
    EXPECT_EQ(russian.window.messages.boxes[0].text,
              "Язык интерфейса сменится при следующем запуске программы.");
    // The running windows keep their language.
    EXPECT_EQ(russian.window.Find<QMenu>("MenuTable")->title(), "Таблица");

    // Back to the running language: written, nothing to tell.
    own->trigger();
    EXPECT_EQ(IniFile(ini).ReadString("General", "LANGUAGE", ""), "RU");
    EXPECT_EQ(russian.window.messages.boxes.size(), 1u);

    // A settings file that cannot be written: the user is told why.
    std::filesystem::remove(ini);
    // A folder under the file's name makes the write fail whatever rights the user running the
    // test has.
    std::filesystem::create_directory(ini);
    english->trigger();
    ASSERT_EQ(russian.window.messages.boxes.size(), 2u);
    EXPECT_EQ(russian.window.messages.boxes[1].kind, MessageService::Kind::Error);
    // Only the beginning is compared, as the reason that follows depends on the system.
    EXPECT_TRUE(russian.window.messages.boxes[1].text.startsWith("Настройка не сохранена"))
        << russian.window.messages.boxes[1].text.toStdString();
}
