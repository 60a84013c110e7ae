#pragma once
// Translates the program's windows from a language file. Each window has a section named
// after it ([TMainForm], [TSensorForm], ...); its keys address the window's parts by object
// name:
//   Caption                      the window's title
//   <name>.Caption               text of a label, button, action, menu title, group title,
//                                tool bar title, or of the tab that shows page <name>
//   <name>.Hint                  tool tip, and status tip where the part has one
//   <name>.Text                  design text of an entry field
//   <name>.Items.Strings[i]      item i of a list
//   <name>.Columns[i].Caption    title of column i of a list view
// A part or key the file does not name keeps its design text.

#include <QObject>
#include <QString>
#include <filesystem>
#include <string>
#include <unordered_map>

class IniFile;
class QWidget;

class Localizer final : public QObject {
    Q_OBJECT
public:
    explicit Localizer(const IniFile& languageFile, QObject* parent = nullptr);

    // Translates `window` and every window it holds, each from its own section, once.
    void Translate(QWidget* window);

    // From now on also translates every window of the program when it is first shown.
    void TranslateWindowsShownLater();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Section = std::unordered_map<std::string, QString>; // upper-cased keys
    void TranslateWindow(QWidget* window);
    void TranslatePart(QObject* part, const Section& section) const;
    const QString* Find(const Section& section, const QString& key) const;

    std::unordered_map<std::string, Section> sections_; // by upper-cased window name
};
