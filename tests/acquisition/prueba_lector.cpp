#include <gtest/gtest.h>

TEST(PendienteLector, Vacio) {}
