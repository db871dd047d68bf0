// `play --inspect`: the live view's server answers only what it is meant to (the page, the
// state, four commands), refuses requests from elsewhere and bad ones, and the page itself is
// driven in headless Chromium against a running play window under Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/inspector.h"
#include "app/inspector_server.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

TEST(InspectorServer, ParsesBoundedRequestsOnly) {
  struct Case {
    std::string data;
    bool complete;
    int refused;
  } cases[] = {
      {"GET /state HTTP/1.1\r\nHost: 127.0.0.1:9\r\n\r\n", true, 0},
      {"GET /state HTTP/1.1\r\nHost: 127.0.0.1:9\r\n", false, 0},  // more to come
      {"POST /event HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"a\": 1}", false, 0},
      {"POST /event HTTP/1.1\r\nContent-Length: 99999\r\n\r\n", false, 413},
      {"POST /event HTTP/1.1\r\nContent-Length: -1\r\n\r\n", false, 400},
      {"POST /event HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", false, 400},
      {"hello\r\n\r\n", false, 400},
      {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", false, 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'a'), false, 431},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.data.substr(0, 60));
    HttpRequest r;
    int refused = -1;
    EXPECT_EQ(InspectorServer::parse(k.data, r, refused), k.complete);
    EXPECT_EQ(refused, k.refused);
  }
  HttpRequest r;
  int refused = 0;
  ASSERT_TRUE(InspectorServer::parse("POST /event?x=1 HTTP/1.1\r\ncontent-type: Application/JSON\r\nContent-Length: 2\r\n\r\n{}", r, refused));
  EXPECT_EQ(r.path, "/event");
  EXPECT_EQ(r.contentType, "application/json");
  EXPECT_EQ(r.body, "{}");
}

TEST(Inspector, AnswersOnlyItsOwnPagesToItsOwnHost) {
  Inspector inspector;
  std::string error;
  ASSERT_TRUE(inspector.start(0, error)) << error;
  const std::string host = "127.0.0.1:" + std::to_string(inspector.port());
  struct Case {
    HttpRequest request;
    int status;
  } cases[] = {
      {{"GET", "/state", host, "", ""}, 200},
      {{"GET", "/", "localhost:" + std::to_string(inspector.port()), "", ""}, 200},
      {{"GET", "/state", "evil.example", "", ""}, 403},  // a renamed address: another site
      {{"GET", "/../../etc/passwd", host, "", ""}, 404},
      {{"GET", "/inspector.cpp", host, "", ""}, 404},
      {{"POST", "/state", host, "application/json", ""}, 405},
      {{"GET", "/pause", host, "", ""}, 405},
      {{"POST", "/pause", host, "text/plain", "{}"}, 415},  // what another site's form could send
      {{"POST", "/event", host, "application/json", "not json"}, 400},
      {{"POST", "/event", host, "application/json", R"({"machine": "Nowhere/M", "event": "GO"})"}, 400},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.request.method + " " + k.request.path + " " + k.request.host);
    EXPECT_EQ(inspector.handle(k.request).status, k.status);
  }
  EXPECT_FALSE(inspector.paused());
  EXPECT_EQ(inspector.handle({"POST", "/step", host, "application/json", "{}"}).status, 200);
  EXPECT_TRUE(inspector.paused());
  EXPECT_TRUE(inspector.runFrame()) << "one step runs one frame";
  EXPECT_FALSE(inspector.runFrame());
  EXPECT_EQ(inspector.handle({"POST", "/resume", host, "application/json", "{}"}).status, 200);
  EXPECT_TRUE(inspector.runFrame());
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
  return false;
}

std::string nodeModules() {
  if (const char* given = std::getenv("KESTRANE_NODE_PATH")) return given;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  return (cache ? std::string(cache) : std::string(home ? home : "") + "/.cache") + "/kestrane-inspector/npm/node_modules";
}

std::string contents(const std::string& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

// The page in Chromium against a play window of the designer-actions example: machines drawn
// with their active states lit, pause, one step, an event sent. KESTRANE_INSPECTOR_SHOT keeps
// the page's picture (docs/inspector.png is made so).
TEST(InspectorPage, DrivesARunningPlayWindowFromHeadlessChromium) {
  const std::string chromium = std::getenv("KESTRANE_CHROMIUM") ? std::getenv("KESTRANE_CHROMIUM") : "/usr/bin/chromium";
  // Only a machine without a browser or node to drive it is excused; the rest scripts/setup installs.
  if (!onPath("node")) GTEST_SKIP() << "node is not installed (scripts/setup installs it)";
  if (!std::filesystem::exists(chromium)) GTEST_SKIP() << chromium << " is missing (scripts/setup installs chromium)";
  ASSERT_TRUE(onPath("xvfb-run")) << "xvfb-run is not installed: run scripts/setup";
  ASSERT_TRUE(std::filesystem::exists(nodeModules() + "/playwright-core/package.json"))
      << "playwright-core is not in " << nodeModules() << ": run scripts/setup";
  TempContent out;
  const std::string root = std::string(KESTRANE_TEST_SCENES) + "/../..";
  const std::string log = out.path("play.log"), pid = out.path("play.pid");
  // Its own process group, so that the window and its X server end together; a time limit in
  // case the test does not get that far.
  ASSERT_EQ(std::system(("setsid sh -c 'echo $$ > " + pid + "; exec env ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a "
                         "-s \"-screen 0 640x480x24\" " + std::string(KESTRANE_BINARY) + " play Aim --content " + root +
                         "/docs/examples/designer-actions --inspect' > " + log + " 2>&1 &").c_str()),
            0);
  std::string url;
  for (int i = 0; i < 200 && url.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::smatch m;
    const std::string text = contents(log);
    if (std::regex_search(text, m, std::regex("inspector: (http://127\\.0\\.0\\.1:[0-9]+/)"))) url = m[1];
  }
  const std::string shot = std::getenv("KESTRANE_INSPECTOR_SHOT") ? std::getenv("KESTRANE_INSPECTOR_SHOT") : "";
  const std::string page = out.path("page.log");
  const int status = url.empty() ? -1
                                 : std::system(("NODE_PATH=" + nodeModules() + " KESTRANE_CHROMIUM=" + chromium + " timeout 90 node " +
                                                root + "/tests/app/inspector_page.cjs " + url + " " + shot + " > " + page + " 2>&1")
                                                   .c_str());
  const std::string group = contents(pid);
  if (!group.empty()) kill(-std::stoi(group), SIGTERM);
  ASSERT_FALSE(url.empty()) << contents(log);
  EXPECT_EQ(status, 0) << contents(page) << "\nplay:\n" << contents(log);
  EXPECT_NE(contents(page).find("inspector page: ok"), std::string::npos) << contents(page);
}

}  // namespace
}  // namespace kestrane::test
