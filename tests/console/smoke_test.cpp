#include <gtest/gtest.h>
#include "console/screen.h"
TEST(Smoke, Builds) { reset_console(); EXPECT_EQ(screen_rows(), 25); }
