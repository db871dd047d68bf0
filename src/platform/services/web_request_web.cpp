// The browser's form of web requests: the browser's own fetch, asynchronous on the page's one
// thread (no worker). The same time limit as natively; the browser checks certificates itself.
#include "platform/services/web_request.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/services/service_loop.h"
#include "platform/services/service_settings.h"

// Node, which runs the headless command, has no XMLHttpRequest for fetch to use.
EM_JS(int, kestrane_can_fetch, (), { return typeof XMLHttpRequest !== "undefined" ? 1 : 0; });

namespace kestrane {

namespace {

// Belongs to the fetch, through userData, from release() in begin until finished takes it back.
// The body is kept here because the fetch reads it in place and does not copy it.
struct Pending {
  std::shared_ptr<WebRequest> request;
  std::string body;
  uint64_t generation = 0;
};

// Goes up with each clear of the loop; a request remembers the value it began with.
uint64_t generation = 0;
size_t inFlightCount = 0;

// Serves success and failure alike, so each fetch gives back its Pending and its place in the
// count once.
void finished(emscripten_fetch_t* f) {
  std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
  --inFlightCount;
  const long status = f->status;
  std::string error;
  // Status 0 means that no HTTP answer came at all.
  if (status == 0) error = f->statusText[0] ? f->statusText : "the request failed or timed out";
  else if (status >= 400) error = "HTTP/1.1 " + std::to_string(status);
  // Copied before the close below, which frees the fetch and its data.
  std::string text(f->data ? f->data : "", f->data ? static_cast<size_t>(f->numBytes) : 0);
  emscripten_fetch_close(f);
  std::shared_ptr<WebRequest> r = std::move(p->request);
  const uint64_t g = p->generation;
  // The request is filled in from the frame loop, not from the browser's callback, with isDone set
  // last.
  serviceLoop().post([r, g, error, status, text = std::move(text)]() mutable {
    // An answer to an earlier run leaves its request untouched and not done.
    if (g != generation) return;
    r->error = error;
    r->responseCode = status;
    r->text = std::move(text);
    r->progress = 1;
    r->isDone = true;
  });
}

bool isWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::shared_ptr<WebRequest> begin(const std::string& method, const std::string& url, std::string body) {
  static const bool registered = [] {
    serviceLoop().onClear([] { ++generation; });
    return true;
  }();
  (void)registered;
  auto r = std::make_shared<WebRequest>();
  r->method = method;
  r->url = url;
  r->body = body;
  const char* refused = !isWebUrl(url) ? "only http and https links can be requested"
                        : !kestrane_can_fetch() ? "no network in this runtime" : nullptr;
  // A refusal also answers through the loop, so the caller gets back a request that is not done
  // yet, as with a real fetch. It never enters the in-flight count.
  if (refused) {
    serviceLoop().post([r, refused] {
      r->error = refused;
      r->progress = 1;
      r->isDone = true;
    });
    return r;
  }
  auto p = std::make_unique<Pending>();
  p->request = r;
  p->body = std::move(body);
  p->generation = generation;
  double seconds = serviceNumber("web", "timeoutSeconds", 10.0);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, method == "POST" ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // At least 1, since 0 would mean no limit: 10 seconds gives 10000, 0.0005 gives 1.
  attr.timeoutMSecs = seconds * 1000.0 >= 1 ? static_cast<unsigned long>(seconds * 1000.0) : 1;
  static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (method == "POST") {
    attr.requestHeaders = formHeaders;
    attr.requestData = p->body.data();
    attr.requestDataSize = p->body.size();
  }
  attr.onsuccess = finished;
  attr.onerror = finished;
  attr.userData = p.release();
  // Counted before the fetch starts, so finished always has one to take off.
  ++inFlightCount;
  emscripten_fetch(&attr, url.c_str());
  return r;
}

}  // namespace

std::shared_ptr<WebRequest> Web::Get(const std::string& url) { return begin("GET", url, ""); }
std::shared_ptr<WebRequest> Web::Post(const std::string& url, const WWWForm& form) {
  return begin("POST", url, form.encoded());
}
size_t Web::inFlight() { return inFlightCount; }

}  // namespace kestrane
