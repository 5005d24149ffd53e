#include <gtest/gtest.h>

TEST(Pendienteanova, Vacio) {}
