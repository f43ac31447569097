// The main of every test program without Qt: the fixed environment, then GoogleTest.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    try {
        ombrel::test::enterTestEnvironment(OMBREL_TEST_ROOT);
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
