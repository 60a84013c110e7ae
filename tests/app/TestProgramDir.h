/*
 * Gives a test a folder with empty "images" and "tables" subfolders from the start; table.ini
 * exists only after WriteIni, so a test can also run without one.
 */
#pragma once
// A temporary program folder with its own table.ini and pictures, removed afterwards.

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TestProgramDir {
public:
    // The process id keeps test programs running side by side apart. Inside one process the name
    // must differ between folders alive at the same time, since the constructor first deletes
    // whatever is there.
    explicit TestProgramDir(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() /
                ("livex_app_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "images");
        std::filesystem::create_directories(path_ / "tables");
    }
    ~TestProgramDir() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& path() const { return path_; }

    // Replaces the whole file. Binary mode keeps line ends as given, and the temporary stream is
    // closed by the end of the statement.
    void WriteIni(const std::string& text) const {
        std::ofstream(path_ / "table.ini", std::ios::binary) << text;
    }
    // The workbook templates the build made, in the folder "tables".
    void AddOfficeTemplates() const {
        for (const char* name :
             {"RU_template.xlt", "EN_template.xlt", "RU_template.dot", "EN_template.dot"})
            std::filesystem::copy_file(std::filesystem::path(LIVEX_BIN_DIR) / "tables" / name,
                                       path_ / "tables" / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The image format follows from the extension in `name`.
    void AddPicture(const std::string& name) const {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(QString::fromStdString((path_ / "images" / name).string()));
    }

private:
    std::filesystem::path path_;
};
