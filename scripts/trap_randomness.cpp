#include "scripts/trap_randomness.h"
