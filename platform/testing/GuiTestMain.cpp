// main() of the tests that need the suite's application object (kd_test with QAPP).
#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    kd::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
