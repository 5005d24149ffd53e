#include "CuadroGrafica.h"
