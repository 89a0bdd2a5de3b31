// Lets a test make the module's next own-heap copy fail, as it would when
// memory runs out. The module makes its copies with nothrow array new.
#pragma once

void FailNextNothrowArrayNew();
