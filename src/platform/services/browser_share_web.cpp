/*
 * Hands a share request to the page and brings the answer back to the callback that came with it.
 * installBrowserShare() files the callback in `waiting` under a fresh number and calls
 * kestrane_share; the page answers with that number through kestrane_share_done, which posts the
 * callback to the service loop.
 */
#include <emscripten.h>

#include <map>

#include "platform/services/browser_share.h"
#include "platform/services/service_loop.h"
#include "platform/services/share_sheet.h"

namespace kestrane {
namespace {
std::map<int, NativeShare::Callback> waiting;
int nextId = 1;
}  // namespace
}  // namespace kestrane

// Called by the page when the browser has answered: 1 shared, 0 not shared (the player
// dismissed the sheet); the app is "download" when the file was downloaded instead.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrane_share_done(int id, int shared, const char* app) {
  using namespace kestrane;
  // Taking the entry out before posting means that a second answer with the same number finds
  // nothing and is dropped.
  auto it = waiting.find(id);
  if (it == waiting.end()) return;
  NativeShare::Callback cb = std::move(it->second);
  waiting.erase(it);
  const ShareResult result = shared ? ShareResult::Shared : ShareResult::NotShared;
  // `app` is copied into a string because the page frees its buffer as soon as this call returns.
  serviceLoop().post([cb, result, app = std::string(shared ? app : "")] {
    if (cb) cb(result, app);
  });
}

EM_JS(void, kestrane_share, (int id, const char* file, const char* subject, const char* text, const char* url), {
  var path = UTF8ToString(file);
  var name = path.split("/").pop() || "screenshot.png";
  var answer = function(shared, app) {
    // The extra byte holds the terminating zero: "download" takes 9.
    var bytes = lengthBytesUTF8(app) + 1, s = _malloc(bytes);
    stringToUTF8(app, s, bytes);
    Module._kestrane_share_done(id, shared, s);
    _free(s);
  };
  var data = null;
  try { if (path) data = FS.readFile(path); } catch (e) { data = null; }
  var files = data ? [new File([data], name, {type: "image/png"})] : [];
  var request = {title: UTF8ToString(subject), text: UTF8ToString(text)};
  var link = UTF8ToString(url);
  if (link.indexOf("http:") === 0 || link.indexOf("https:") === 0) request.url = link;
  if (files.length) request.files = files;
  if (navigator.share && (!navigator.canShare || navigator.canShare(request))) {
    // Every rejection counts as not shared, whether dismissed or failed.
    navigator.share(request).then(function() { answer(1, "web share"); }, function() { answer(0, ""); });
    return;
  }
  if (!data) { answer(0, ""); return; }
  var a = document.createElement("a");
  a.href = URL.createObjectURL(files[0]);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
  answer(1, "download");
});

namespace kestrane {

void installBrowserShare() {
  setShareSheet([](const NativeShare& request) {
    const int id = nextId++;
    // Filed before the call, since the page can answer inside it, as it does after a download.
    waiting[id] = request.callback();
    const std::string file = request.files().empty() ? "" : request.files().front();
    kestrane_share(id, file.c_str(), request.subject().c_str(), request.text().c_str(), request.url().c_str());
  });
}

}  // namespace kestrane
