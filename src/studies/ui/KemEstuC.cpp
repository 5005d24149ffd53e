#include "KemEstuC.h"
