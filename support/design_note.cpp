#include "support/design_note.h"
