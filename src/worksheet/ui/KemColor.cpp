#include "KemColor.h"
