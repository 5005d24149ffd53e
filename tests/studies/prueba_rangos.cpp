#include <gtest/gtest.h>

TEST(Pendienterangos, Vacio) {}
