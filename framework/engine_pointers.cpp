/*
 * Defines the module-wide engine pointers, both null until they are stored.
 */
#include "framework/engine_pointers.h"

IScriptHost* g_pHost = nullptr;
IMalloc* g_pAllocator = nullptr;
