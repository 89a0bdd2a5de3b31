#include "scripts/trap_random_timer.h"
