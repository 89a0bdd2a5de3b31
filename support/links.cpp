#include "support/links.h"
