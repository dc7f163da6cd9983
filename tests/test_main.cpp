// Test entry point shared by every test executable: the folders the end-to-end tests
// need and the offscreen platform for window tests are set before any test runs,
// whether the binary is started by CTest or by hand.
#include "support/env.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    using tarvel::test::setEnv;
    setEnv("TARVEL_BIN_DIR", TARVEL_BIN_DIR, false);
    setEnv("TARVEL_SOURCE_DIR", TARVEL_SOURCE_DIR, false);
    setEnv("QT_QPA_PLATFORM", "offscreen", false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
