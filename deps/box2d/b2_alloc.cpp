// Where Box2D takes its memory (b2Alloc in b2_user_settings.h): its default, malloc. Alone in
// its file, so that a program that defines kestraneBox2dAlloc itself links its own instead.
#include "box2d/b2_settings.h"

void* kestraneBox2dAlloc(int32 size) { return b2Alloc_Default(size); }
