#pragma once
// Answers the file and step dialogs from prepared answers; nothing means "cancelled".

#include "Dialogs.h"

#include <deque>
#include <optional>

class ScriptedDialogs final : public Dialogs {
public:
    std::optional<FileChoice> OpenFile(QWidget*, const QString&, const QString& folder,
                                       const QString&, const QString& filters) override {
        lastFolder = folder;
        lastFilters = filters;
        return Next(files);
    }
    std::optional<FileChoice> SaveFile(QWidget*, const QString&, const QString& folder,
                                       const QString& filters, const QString&) override {
        lastFolder = folder;
        lastFilters = filters;
        return Next(files);
    }
    std::optional<int> AskStep(QWidget*) override { return Next(steps); }

    std::deque<std::optional<FileChoice>> files;
    std::deque<std::optional<int>> steps;
    QString lastFolder;
    QString lastFilters;

private:
    template <typename T>
    static T Next(std::deque<T>& answers) {
        if (answers.empty())
            return T{};
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
