#include "GuardaEstudio.h"
