// The progress window: a title bar without buttons, and no way for the user to close or
// minimise it while the work runs; the program itself hides it at the end.

#include "app/ProgressForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProgressFormTest : public testing::Test {
protected:
    ProgressFormTest() : progress_(new TProgressForm(&main_)) {
        main_.resize(520, 640);
        main_.show();
    }

    QMainWindow main_;
    TProgressForm* progress_; // owned by the main window
};

} // namespace

TEST_F(ProgressFormTest, TitleBarWithoutButtons) {
    const Qt::WindowFlags flags = progress_->windowFlags();
    EXPECT_EQ(progress_->windowType(), Qt::Dialog);
    // Only the hints asked for: a title, nothing else on the title bar.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowSystemMenuHint, Qt::WindowContextHelpButtonHint, Qt::FramelessWindowHint})
        EXPECT_FALSE(flags.testFlag(button)) << std::hex << int(button);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(progress_->isModal());
}

TEST_F(ProgressFormTest, BeginShowsCaptionAndRangeOverTheMainWindow) {
    progress_->Begin("Идет расчет...", 0, 2001);
    EXPECT_TRUE(progress_->isVisible());
    EXPECT_EQ(progress_->windowTitle(), "Идет расчет...");
    EXPECT_EQ(progress_->progressBar()->minimum(), 0);
    EXPECT_EQ(progress_->progressBar()->maximum(), 2001);
    EXPECT_EQ(progress_->progressBar()->value(), 0);
    // Centred on the main window, give or take the width of a window frame.
    const QPoint offset = progress_->geometry().center() - main_.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << ", " << offset.y();
}

TEST_F(ProgressFormTest, CloseRequestsAndEscLeaveItShown) {
    progress_->Begin("Идет запись...", 0, 100);
    progress_->progressBar()->setValue(40);

    // What a window manager's close button or Alt+F4 sends.
    QCloseEvent request;
    QApplication::sendEvent(progress_, &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(progress_->isVisible());
    EXPECT_FALSE(progress_->close());
    EXPECT_TRUE(progress_->isVisible());

    QTest::keyClick(progress_, Qt::Key_Escape);
    EXPECT_TRUE(progress_->isVisible());
    EXPECT_EQ(progress_->result(), 0);
    EXPECT_EQ(progress_->progressBar()->value(), 40);

    // The end of the work hides it.
    progress_->hide();
    EXPECT_FALSE(progress_->isVisible());
}

TEST_F(ProgressFormTest, AMinimisedWindowComesBackWhileTheWorkRuns) {
    progress_->Begin("Идет чтение...", 0, 100);
    progress_->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progress_->isMinimized(); }, 5000));
    EXPECT_TRUE(progress_->isVisible());

    // Minimised as the work ended, it is not minimised when the next work begins.
    progress_->hide();
    progress_->setWindowState(Qt::WindowMinimized);
    progress_->Begin("Идет расчет...", 0, 10);
    EXPECT_FALSE(progress_->isMinimized());
    EXPECT_TRUE(progress_->isVisible());
}
