#include "GraficasRangos.h"
