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
// None. The sync and the write-back used to ask for memory ahead of their walks (a written
// body's Box2D body and component 6 bodies ahead in the sync, each row's Box2D body 6 rows ahead
// in the write-back, and the rest of what a write-back reaches as the moved bodies were found in
// batches of 16, over the first 80 bytes of a Box2D body). Measured with the body rows in place,
// bench_ball_physics, framework step / bare Box2D step, one process each, alternating, on a
// loaded machine: with all of it 1.112, 1.144, 1.105 (8,000 balls) and 1.222, 1.183, 1.183
// (32,000); with none of it 1.092, 1.092 (8,000) and 1.150, 1.283 (32,000); with batches of one
// body 1.121 and 1.148. No gain at 8,000; at 32,000 the rounds range from 0.8 to 2.3 on both
// sides and the runs do not tell the two apart. Taken out for that: the rows are walked in order,
// which the hardware follows by itself. Worth measuring again on a quiet machine at 32,000.

}  // namespace kestrane
