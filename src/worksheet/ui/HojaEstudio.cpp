#include "HojaEstudio.h"
