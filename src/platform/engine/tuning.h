#pragma once
// The tuning constants of the hot paths, in one place. Each says what it tunes, the benchmark
// that justifies it and what it was measured to gain (or that it was not measured). Change one
// only with that benchmark run before and after, sides alternating, and its figure updated here.
#include <cstddef>

namespace kestrane {

// ---- memory ----------------------------------------------------------------------------------

// The chunks objects, components and machines are cut from: one large page each where the
// system gives them, so that a step over thousands of objects misses far less often in the
// address translation cache. bench_fsm_frame and bench_ball_physics at their largest counts;
// not measured here (the gain of the chunks over the general heap is in the notes of the work
// that brought them, not repeated).
inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// Pieces of the objects' arena larger than this (in cache lines) come from the general heap: few
// objects are that big, and the free lists by size stay few. bench_scene_build. Not measured.
inline constexpr size_t kLargestArenaPieceLines = 32;

// ---- machine passes (fsm/pass_rows.h) --------------------------------------------------------

// How many entries ahead a row of actions asks for the action it will run. bench_vector_operator
// (actions run from the list, not from records). Not measured: no figure was kept when it was
// chosen, and it has not been measured against other distances since.
inline constexpr size_t kActionPrefetchAhead = 8;

// How many entries ahead a row of records asks for what the record points at (a body, the
// variables' values); the record itself is asked for twice as far ahead. bench_ball_physics (the
// ball's physics-step action asks ahead for its body) and bench_fsm_frame. Not measured: no
// figure was kept when it was chosen, and it has not been measured against other distances since.
inline constexpr size_t kRecordPrefetchAhead = 6;

// ---- 2D physics (physics2d/physics2d_world.cpp) ----------------------------------------------
// All four: bench_ball_physics (framework step / bare Box2D step), where every ball's velocity is
// written every step and most balls are awake.

// How many written bodies ahead the sync of what changed asks for a body's Box2D body and
// component (its row twice as far ahead).
inline constexpr size_t kSyncPrefetchAhead = 6;

// How many rows ahead the write-back asks for a row's Box2D body, to read its flags.
inline constexpr size_t kPullPrefetchAhead = 6;

// How many moved bodies the write-back finds before it writes them back: what their write-back
// reaches (the rest of the Box2D body, the transform, the component) is asked for as each is
// found, and has arrived when the batch is written.
inline constexpr size_t kPullBatch = 16;

// The bytes at the front of a Box2D body that the sync and the write-back read: type, flags,
// pose and velocities (the test of the 2D world checks that they lie there).
inline constexpr size_t kBox2dBodyHotBytes = 80;

}  // namespace kestrane
