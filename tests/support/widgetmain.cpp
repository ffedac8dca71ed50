// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <cstring>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Listing the tests must work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
