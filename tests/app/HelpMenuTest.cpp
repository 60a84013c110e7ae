// The help menu: the manual of the interface language, the About box, the maker's web site
// and a message to the support address, each handed to the desktop.

#include "ancillary/AboutBox.h"
#include "ancillary/VersionInfo.h"
#include "tests/app/MainWindowHarness.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A main window whose desktop records what it is asked to open and answers `opens`.
struct HelpWindow {
    // The settings and the two desktop hooks have to be in place before Open(), which builds the
    // form from them. The hooks capture this object, so it must stay where it was constructed.
    explicit HelpWindow(const std::string& name, const std::string& ini) : window(name) {
        window.dir.WriteIni(ini);
        window.configure = [this](AppEnvironment& env) {
            // Reads `opens` at the time of the call, so a test can make the desktop fail after the
            // window is already open.
            env.openWithDesktop = [this](const QString& file) {
                files.push_back(file);
                return opens;
            };
            env.openAddress = [this](const QString& address) {
                addresses.push_back(address);
                return opens;
            };
        };
        window.Open();
    }
    void Trigger(const char* action) { window.Find<QAction>(action)->trigger(); }

    MainWindowHarness window;
    QStringList files;
    QStringList addresses;
    bool opens = true;
};

QString LocalPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

TEST(HelpMenu, ManualOfTheInterfaceLanguageOnly) {
    HelpWindow help("help_manual", "[General]\r\nLANGUAGE=EN\r\n");
    // Manuals are looked for in the program folder as doc/<language>_manual.pdf, so the test
    // controls what is found by creating files there.
    const std::filesystem::path doc = help.window.dir.path() / "doc";
    std::filesystem::create_directories(doc);
    std::ofstream(doc / "RU_manual.pdf") << "%PDF-1.4\n";

    // Only the Russian manual is there: the English one is reported missing, no fallback.
    help.Trigger("ActionHelp");
    EXPECT_TRUE(help.files.isEmpty());
    ASSERT_EQ(help.window.messages.boxes.size(), 1u);
    EXPECT_EQ(help.window.messages.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_TRUE(help.window.messages.boxes[0].text.contains(LocalPath(doc / "EN_manual.pdf")))
        << help.window.messages.boxes[0].text.toStdString();

    std::ofstream(doc / "EN_manual.pdf") << "%PDF-1.4\n";
    // The file was added while the window was open, so this passes only if the folder is looked at
    // on each request and not once at the start.
    help.Trigger("ActionHelp");
    EXPECT_EQ(help.files, QStringList{LocalPath(doc / "EN_manual.pdf")});
    EXPECT_EQ(help.window.messages.boxes.size(), 1u);

    // Nothing on the desktop opens a PDF: the user is told so.
    help.opens = false;
    // The path still reaches the desktop hook, but the hook answers false. The message is Russian
    // even with LANGUAGE=EN, as this window sets up no language files.
    help.Trigger("ActionHelp");
    ASSERT_EQ(help.window.messages.boxes.size(), 2u);
    EXPECT_EQ(help.window.messages.boxes[1].text, "Не удалось открыть " +
                                                      LocalPath(doc / "EN_manual.pdf") +
                                                      ": в системе нет программы для этого.");
}

TEST(HelpMenu, WebSiteAndSupportMessageFromTheSettings) {
    HelpWindow help("help_addresses", "[General]\r\nLANGUAGE=RU\r\n"
                                      "HOMEPAGE=https://tanks.example.org/livex\r\n"
                                      "SUPPORT_EMAIL=help@tanks.example.org\r\n");
    help.Trigger("ActionHomepage");
    help.Trigger("ActionEmail");
    // The subject must be percent-encoded to survive in a mailto address: a space becomes %20, a
    // bracket %28 or %29, and each Cyrillic letter two encoded UTF-8 bytes. The result is plain
    // ASCII, so fromLatin1 loses nothing.
    EXPECT_EQ(help.addresses, (QStringList{"https://tanks.example.org/livex",
                                           "mailto:help@tanks.example.org?subject=" +
                                               QString::fromLatin1(QUrl::toPercentEncoding(
                                                   QString("Программа Ливекс... (обращение)")))}));
    EXPECT_TRUE(help.window.messages.boxes.empty());

    help.opens = false;
    help.Trigger("ActionHomepage");
    ASSERT_EQ(help.window.messages.boxes.size(), 1u);
    EXPECT_EQ(help.window.messages.boxes[0].text,
              "Не удалось открыть https://tanks.example.org/livex: в системе нет программы для "
              "этого.");
}

TEST(HelpMenu, UnfitAddressesInTheSettingsGiveTheShippedOnes) {
    // One address has a scheme that is not a web one, and the other carries a question mark that
    // would add a second recipient to the message. Both are well-formed settings lines, so only a
    // check of the values themselves can turn them down.
    HelpWindow help("help_bad_addresses", "[General]\r\nLANGUAGE=RU\r\n"
                                          "HOMEPAGE=file:///etc/passwd\r\n"
                                          "SUPPORT_EMAIL=a@b?cc=x@y\r\n");
    help.Trigger("ActionHomepage");
    help.Trigger("ActionEmail");
    // Stops the test before the two indexed reads if either action opened nothing.
    ASSERT_EQ(help.addresses.size(), 2);
    EXPECT_EQ(help.addresses[0], "https://livex.example/");
    EXPECT_TRUE(help.addresses[1].startsWith("mailto:support@livex.example?subject="));
}

TEST(HelpMenu, AboutBoxShowsVersionSystemAndMemoryAndClosesOnEscape) {
    HelpWindow help("help_about", "[General]\r\nLANGUAGE=RU\r\n");
    bool accepted = false;
    QString version, system, memory;
    // The box is already a child of the form before the action runs, so the timer and the signal
    // can be attached to it in advance.
    auto* about = help.window.form->findChild<TAboutBox*>();
    ASSERT_NE(about, nullptr);
    // The box is modal: look at it and press Escape once it shows.
    QTimer::singleShot(0, about, [&] {
        version = about->findChild<QLabel*>("Version")->text();
        system = about->findChild<QLabel*>("L1")->text();
        memory = about->findChild<QLabel*>("L2")->text();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    // A plain QDialog answers Escape with reject(), so this signal arrives only if the box treats
    // the key as an acceptance.
    QObject::connect(about, &QDialog::accepted, about, [&] { accepted = true; });
    // Returns only when the box has closed. The timer fires inside the box's own event loop, so
    // the three texts and the flag are filled in by the next line.
    help.Trigger("About");

    EXPECT_TRUE(accepted);
    EXPECT_FALSE(about->isVisible());
    // Only the text up to the date is compared, so a new build date does not break the test.
    EXPECT_TRUE(version.startsWith(QString::fromStdString("версия " + GetVersionText() + " от ")))
        << version.toStdString();
    EXPECT_FALSE(system.isEmpty());
    EXPECT_TRUE(memory.startsWith("Доступно памяти: ")) << memory.toStdString();
    EXPECT_TRUE(memory.endsWith(" Кбайт"));
    EXPECT_TRUE(help.window.messages.boxes.empty());
}
