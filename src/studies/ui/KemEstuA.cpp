#include "KemEstuA.h"
