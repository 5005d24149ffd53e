#include "GraficasAnova.h"
