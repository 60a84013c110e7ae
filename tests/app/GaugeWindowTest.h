#pragma once
// The main window with its gauge dialogs answered as a user would: a program folder with
// one tank type, message boxes recorded (with a hook to act when one appears), and each
// gauge dialog answered by a function chosen by the dialog's object name.

#include "app/MainForm.h"
#include "tests/app/RecordingMessageService.h"
#include "tests/app/TestProgramDir.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace apptest {

// One catalogue entry of geometry code 0, a cylinder with flat ends.
inline const char* const kCatalogue = "[General]\r\nLANGUAGE=RU\r\n"
                                      "[Strings]\r\nTXT1=Плоские\r\nTXT2=Плоские 2\r\n"
                                      "[Index]\r\nIDX1=0\r\nIDX2=0\r\n"
                                      "[Bitmap]\r\nBMP1=a.png\r\nBMP2=a.png\r\n";

// A dialog's answer: true for "ОК". Dialogs with no answer are cancelled.
using DialogAnswer = std::function<bool(QDialog&)>;

class GaugeWindowTest : public ::testing::Test {
protected:
    GaugeWindowTest() : dir_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        dir_.WriteIni(kCatalogue);
        dir_.AddPicture("a.png");
    }

    TMainForm& Form() {
        AppEnvironment env;
        env.programDir = dir_.path();
        env.decimalSeparator = ',';
        env.messages = &messages_;
        env.listSerialPorts = [] {
            return QStringList{"/dev/ttyS0"};
        };
        env.dialogs = dialogs_; // none: the desktop's dialogs
        env.showDialog = [this](QDialog& dialog) {
            ++shown_[dialog.objectName()];
            const auto answer = answers_.find(dialog.objectName());
            return answer != answers_.end() && answer->second && answer->second(dialog);
        };
        form_ = std::make_unique<TMainForm>(env);
        form_->show();
        return *form_;
    }

    template <typename T = QLineEdit>
    T* W(const char* name, QObject* in = nullptr) {
        T* widget = (in ? in : form_.get())->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QAction* A(const char* name) { return W<QAction>(name); }

    // A flat-ended cylinder 2000 × 6000 mm by 100 mm: 21 rows.
    void ComputeTable() {
        W("DimEdit1")->setText("2000");
        W("DimEdit2")->setText("6000");
        W("DimEdit4")->setText("100");
        A("Create")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->IsBusy(); }, 20000));
        ASSERT_EQ(form_->application().table().RowCount(), 21);
    }

    bool HasMessage(const QString& text) const {
        for (const auto& box : messages_.boxes) {
            if (box.text == text)
                return true;
        }
        return false;
    }
    // Waits until the box appears; a generous guard keeps a broken exchange from hanging.
    bool WaitForMessage(const QString& text) {
        return QTest::qWaitFor([&] { return HasMessage(text); }, 60000);
    }

    TestProgramDir dir_;
    RecordingMessageService messages_;
    std::map<QString, DialogAnswer> answers_;
    std::map<QString, int> shown_;
    Dialogs* dialogs_ = nullptr; // answers the questions of the registry commands
    std::unique_ptr<TMainForm> form_;
};

} // namespace apptest
