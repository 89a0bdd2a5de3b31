// The player is the object the level names "Player".
#pragma once

#include "engine/services.h"

// 0 when the level has no such object; callers go on with 0.
inline ObjectId FindPlayer(IObjectSrv* objects) {
  ObjectId player = 0;
  objects->FindNamed(&player, "Player");
  return player;
}
