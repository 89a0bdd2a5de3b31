#include "scripts/trap_relay_repeat.h"
