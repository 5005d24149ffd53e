#include "KemEstuL.h"
