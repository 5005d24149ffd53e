#include <gtest/gtest.h>

TEST(PendienteColores, Vacio) {}
