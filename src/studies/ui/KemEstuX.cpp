#include "KemEstuX.h"
