#include "ancillary/Localizer.h"

#include "platform/IniFile.h"

#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

// A language file of 200 000 sections loads whole: the windows its first, middle and last
// sections name take their texts, names match in any case, and of two sections of one name
// the first holds.
TEST(Localizer, AFileOfManySectionsLoadsWhole) {
    constexpr int kSections = 200000;
    const auto path = std::filesystem::temp_directory_path() /
                      ("livex_localizer_" + std::to_string(::getpid()) + ".lng");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kSections; ++i)
            out << "[TForm" << i << "]\r\nCaption=Окно " << i << "\r\nLabel.Caption=Надпись " << i
                << "\r\n\r\n";
        out << "[TForm0]\r\nCaption=Again\r\nLabel.Caption=Again\r\n";
    }
    const IniFile file(path);
    Localizer localizer(file);
    std::filesystem::remove(path);

    for (const int i : {0, 1, kSections / 2, kSections - 1}) {
        for (const QString& name : {QString("TForm%1").arg(i), QString("tform%1").arg(i)}) {
            QWidget window;
            window.setObjectName(name);
            auto* label = new QLabel("design", &window);
            label->setObjectName("Label");
            localizer.Translate(&window);
            EXPECT_EQ(window.windowTitle(), QString("Окно %1").arg(i)) << name.toStdString();
            EXPECT_EQ(label->text(), QString("Надпись %1").arg(i)) << name.toStdString();
        }
    }
}
