// Entry point of test programs that need a QApplication: one for the whole run, created
// before the first test and destroyed after the last, before static destructors run.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
