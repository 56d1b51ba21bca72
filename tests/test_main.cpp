#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // World logs go to their in-memory record; the console stays quiet unless asked.
  setenv("WY_LOG", "off", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
