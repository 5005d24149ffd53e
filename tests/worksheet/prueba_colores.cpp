#include <gtest/gtest.h>

TEST(Pendiente, Vacio) {}
