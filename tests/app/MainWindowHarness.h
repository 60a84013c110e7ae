#pragma once
// A main window over a temporary program folder, with its message boxes recorded, for tests
// that look at the window as a whole (they open no dialog).

#include "app/MainForm.h"
#include "platform/IniFile.h"
#include "tests/app/RecordingMessageService.h"
#include "tests/app/TestProgramDir.h"

#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <functional>
#include <memory>

class MainWindowHarness {
public:
    explicit MainWindowHarness(const std::string& name) : dir(name) {}

    // Copies the catalogue and the pictures that come with the program, the catalogue in the
    // interface language `language`.
    void UseShippedCatalogue(const std::string& language) {
        const std::filesystem::path data = LIVEX_SOURCE_DATA_DIR;
        for (const auto& entry : std::filesystem::directory_iterator(data / "images"))
            std::filesystem::copy_file(entry.path(),
                                       dir.path() / "images" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(data / "table.ini", dir.path() / "table.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        IniFile(dir.path() / "table.ini").WriteString("General", "LANGUAGE", language);
    }

    TMainForm& Open(QChar separator = ',') {
        AppEnvironment env;
        env.programDir = dir.path();
        env.decimalSeparator = separator;
        env.messages = &messages;
        env.listSerialPorts = [] {
            return QStringList{};
        };
        if (configure)
            configure(env);
        form = std::make_unique<TMainForm>(env);
        return *form;
    }

    template <typename T>
    T* Find(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    // Chooses a type in the list as the user does.
    void Choose(int index) {
        auto* combo = Find<QComboBox>("TypeCombo");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
    }

    TestProgramDir dir;
    RecordingMessageService messages;
    // Sets the hooks a test needs (how dialogs show, how the desktop opens things).
    std::function<void(AppEnvironment&)> configure;
    std::unique_ptr<TMainForm> form;
};
