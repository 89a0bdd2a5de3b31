// The mini-engine as a whole: a clean world for each scene, and the check that
// the module gave back every reference it took.
#ifndef TOLVANE_HOST_ENGINE_H
#define TOLVANE_HOST_ENGINE_H

// Empties the world, the store and the logs, and offers every service again.
void engine_reset(void);

// Checks that no engine object holds a reference, no cursor is open and every
// queued random result was drawn.
void engine_check_balanced(const char* label);

#endif
