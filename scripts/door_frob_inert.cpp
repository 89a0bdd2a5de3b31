#include "scripts/door_frob_inert.h"
