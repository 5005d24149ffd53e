#include "Rangos.h"
