#pragma once
// `play --inspect`: a page on 127.0.0.1 that shows every machine of the running scene live, its
// states and transitions drawn as a graph with the active state lit, its variables, and the log
// of the events that changed states; from it the designer pauses the game, steps one frame and
// sends an event to a machine. Everything that reaches it is treated as outside input: the
// Host must name this server (so that another site cannot reach it through a renamed address),
// every command is a JSON POST (which a page of another site cannot send without asking first),
// and an event must be one the machine answers.
#include <cstdint>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "app/inspector_server.h"

namespace kestrane {

class Inspector {
 public:
  static constexpr size_t kLogLines = 200;
  // Listens on 127.0.0.1:port (0: any free port); false with the reason.
  bool start(uint16_t port, std::string& error);
  uint16_t port() const { return server_.port(); }
  // Hears the machines' state changes (again after each hot reload, which resets the engine).
  void listen();
  // Answers what has arrived; called between frames.
  void poll();
  // Whether the next frame runs: always, unless paused, then once per step asked for.
  bool runFrame();
  bool paused() const { return paused_; }

  // What a request gets; public for tests.
  HttpResponse handle(const HttpRequest& r);
  nlohmann::json state() const;

 private:
  HttpResponse command(const std::string& path, const std::string& body);
  HttpResponse sendEvent(const std::string& body);
  InspectorServer server_;
  bool paused_ = false;
  int steps_ = 0;
  std::deque<nlohmann::json> log_;
};

// The page itself: HTML and a script that asks for /state four times a second.
const char* inspectorPage();

}  // namespace kestrane
