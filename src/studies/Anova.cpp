#include "Anova.h"
