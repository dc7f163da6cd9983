// Test entry point shared by every test executable: the folders the end-to-end tests
// need and the offscreen platform for window tests are set before any test runs,
// whether the binary is started by CTest or by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("TARVEL_BIN_DIR", TARVEL_BIN_DIR, 0);
    setenv("TARVEL_SOURCE_DIR", TARVEL_SOURCE_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
