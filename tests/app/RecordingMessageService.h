#pragma once
// Records message boxes instead of showing them; questions get prepared answers. `onShow`
// lets a test act when a box appears (as a user would before pressing OK).

#include "app/MessageService.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class RecordingMessageService final : public MessageService {
public:
    struct Box {
        Kind kind;
        QString caption;
        QString text;
    };

    void Show(QWidget*, Kind kind, const QString& caption, const QString& text) override {
        boxes.push_back({kind, caption, text});
        if (onShow)
            onShow(boxes.back());
    }
    bool Ask(QWidget*, const QString& caption, const QString& text) override {
        boxes.push_back({Kind::Question, caption, text});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Box> boxes;
    std::deque<bool> answers;
    std::function<void(const Box&)> onShow;
};
