// Box2D's settings for Kestrane, read by Box2D's own headers in place of its defaults
// (B2_USER_SETTINGS, set for everything that includes Box2D). The constants, user data, memory
// and logging are Box2D's defaults unchanged. What differs: Box2D's rotations (sinf, cosf in
// b2Rot, atan2f in b2Rot::GetAngle) are our deterministic functions, so the same step gives the
// same bits natively and in the browser. The C library's headers are read first, so that the
// names below stand only for calls written after them.
#ifndef KESTRANE_B2_USER_SETTINGS_H
#define KESTRANE_B2_USER_SETTINGS_H

#include <math.h>
#include <stdarg.h>
#include <stdint.h>

#include <cmath>

#include "platform/engine/det_math.h"

#define sinf(x) ::kestrane::detmath::sin(x)
#define cosf(x) ::kestrane::detmath::cos(x)
#define atan2f(y, x) ::kestrane::detmath::atan2(y, x)

#define b2_lengthUnitsPerMeter 1.0f
#define b2_maxPolygonVertices 8

struct B2_API b2BodyUserData {
  b2BodyUserData() { pointer = 0; }
  uintptr_t pointer;
};

struct B2_API b2FixtureUserData {
  b2FixtureUserData() { pointer = 0; }
  uintptr_t pointer;
};

struct B2_API b2JointUserData {
  b2JointUserData() { pointer = 0; }
  uintptr_t pointer;
};

// Box2D's blocks come through kestraneBox2dAlloc, alone in its file (b2_alloc.cpp), so that a
// program may define its own in its place (the benchmarks count Box2D's blocks so).
B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);
void* kestraneBox2dAlloc(int32 size);
inline void* b2Alloc(int32 size) { return kestraneBox2dAlloc(size); }
inline void b2Free(void* mem) { b2Free_Default(mem); }

B2_API void b2Log_Default(const char* string, va_list args);
inline void b2Log(const char* string, ...) {
  va_list args;
  va_start(args, string);
  b2Log_Default(string, args);
  va_end(args);
}

#endif
