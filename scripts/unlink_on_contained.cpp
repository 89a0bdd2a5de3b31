#include "scripts/unlink_on_contained.h"
