// Box2D's timer, in place of the one in its source. Box2D times parts of every step for a
// profile (b2World::GetProfile) that nothing of ours reads; its own timer reads the wall clock
// (gettimeofday) a dozen times a step and more per island, which took a quarter of a ball
// run's time. This one reads no clock and reports 0 ms; nothing a step computes depends on it.
// The benchmark of the ball (bench/ball_physics.cpp) links Box2D's own timer into a second
// program to show the difference.
#include "box2d/b2_timer.h"

b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
