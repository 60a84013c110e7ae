#pragma once
// Modal message boxes, behind an interface so that tests can record them instead.

#include <QString>

class QWidget;

class MessageService {
public:
    enum class Kind { Error, Information, Warning, Question };

    virtual ~MessageService() = default;
    // Shows a box with an OK button.
    virtual void Show(QWidget* owner, Kind kind, const QString& caption, const QString& text) = 0;
    // Asks a Yes/No question; true for Yes.
    virtual bool Ask(QWidget* owner, const QString& caption, const QString& text) = 0;

    // The usual captions: "Ошибка", "Информация", "Предупреждение".
    void Error(QWidget* owner, const QString& text);
    void Information(QWidget* owner, const QString& text);
    void Warning(QWidget* owner, const QString& text);
};

// Message boxes of the desktop.
class QtMessageService final : public MessageService {
public:
    void Show(QWidget* owner, Kind kind, const QString& caption, const QString& text) override;
    bool Ask(QWidget* owner, const QString& caption, const QString& text) override;
};
