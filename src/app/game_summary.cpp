/*
 * Adds lines about balls, the level and the shell to the run summary through hooks. The ball lines
 * are made when the hook runs, by walking the engine's live objects and asking ballSpeed about
 * each tagged one.
 */
#include "app/game_summary.h"

#include <cstdio>

#include "app/run_summary.h"
#include "game/level_summary.h"
#include "game/shell/shell_summary.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

// A ball (tagged "Player" or "Ball") moves at its body's speed, or else at the "speed" its
// motion machine publishes.
static bool ballSpeed(const GameObject& ball, float& speed) {
  if (auto* body = ball.GetComponent<Rigidbody2D>()) {
    speed = body->velocity.magnitude();
    return true;
  }
  // Without a body, the first machine with a float variable named speed decides; with none, the
  // result is false and the line leaves the speed out.
  std::vector<Fsm*> machines;
  ball.GetComponents(machines);
  for (Fsm* m : machines)
    if (auto* v = m->variables.find<float>("speed")) {
      speed = v->value;
      return true;
    }
  return false;
}

static void ballLines(std::vector<std::string>& lines) {
  for (GameObject* o : engine().objects()) {
    if (!o->alive() || (o->tag != "Ball" && o->tag != "Player")) continue;
    Vector3 p = o->transform().position();
    // snprintf cuts a line that a long path would push past 159 characters.
    char line[160];
    float speed = 0;
    if (ballSpeed(*o, speed))
      std::snprintf(line, sizeof line, "ball %s: position (%.3f, %.3f), speed %.3f", o->path().c_str(), p.x, p.y, speed);
    else
      std::snprintf(line, sizeof line, "ball %s: position (%.3f, %.3f)", o->path().c_str(), p.x, p.y);
    lines.push_back(line);
  }
}

void installGameSummary() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  addSummaryHook(ballLines);
  addSummaryHook(levelSummaryLines);
  addSummaryHook(ShellSummary::lines);
}

}  // namespace kestrane
