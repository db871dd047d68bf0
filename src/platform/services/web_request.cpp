#include "platform/services/web_request.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/held_number.h"
#include "platform/engine/outside_file.h"
#include "platform/engine/system_library.h"
#include "platform/services/service_loop.h"
#include "platform/services/service_settings.h"

namespace kestrane {

namespace {

// libcurl, opened by the first request: a command that makes none never loads it (nor TLS,
// Kerberos, LDAP and the rest of what it links).
struct Curl {
  SystemLibrary library{"libcurl.so.4"};
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  Curl() {
    library.bind(easy_cleanup, "curl_easy_cleanup");
    library.bind(easy_getinfo, "curl_easy_getinfo");
    library.bind(easy_init, "curl_easy_init");
    library.bind(easy_setopt, "curl_easy_setopt");
    library.bind(easy_strerror, "curl_easy_strerror");
    library.bind(global_init, "curl_global_init");
    library.bind(multi_add_handle, "curl_multi_add_handle");
    library.bind(multi_cleanup, "curl_multi_cleanup");
    library.bind(multi_info_read, "curl_multi_info_read");
    library.bind(multi_init, "curl_multi_init");
    library.bind(multi_perform, "curl_multi_perform");
    library.bind(multi_poll, "curl_multi_poll");
    library.bind(multi_remove_handle, "curl_multi_remove_handle");
    library.bind(multi_wakeup, "curl_multi_wakeup");
  }
};

const Curl& curl() {
  static const Curl c;
  return c;
}

// What the worker needs of a request; the request itself is touched on the main thread only.
struct Transfer {
  std::shared_ptr<WebRequest> request;  // kept alive until the main thread has marked it done
  std::string url, body;
  bool post = false;
  long timeoutMs = 10000;
  std::string caFile;
  CURL* easy = nullptr;
  std::string received;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  uint64_t generation = 0;
  ServiceLoop* loop = nullptr;  // looked up on the main thread; the worker only gives to it
  std::shared_ptr<ServiceLoop::Answer> answer;
};

// Taking less than was given ends the transfer: an answer past the limit is an error, never
// memory that grows for as long as a server sends.
size_t collect(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (size * n > kMaxWebAnswerBytes - t->received.size()) {
    t->tooLarge = true;
    return 0;
  }
  t->received.append(data, size * n);
  return size * n;
}

class WebWorker {
 public:
  WebWorker() {
    curl().global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl().multi_init();
    thread_ = std::thread([this] { run(); });
  }
  ~WebWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    curl().multi_wakeup(multi_);
    thread_.join();
    curl().multi_cleanup(multi_);
  }

  void submit(std::unique_ptr<Transfer> t) {
    ++inFlight_;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    curl().multi_wakeup(multi_);
  }
  size_t inFlight() const { return inFlight_; }
  // A new run: answers to requests of the last one are not delivered.
  void forget() { ++generation_; }
  uint64_t generation() const { return generation_; }

 private:
  void start(std::unique_ptr<Transfer> t) {
    CURL* e = curl().easy_init();
    t->easy = e;
    curl().easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, t->timeoutMs);
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->timeoutMs);
    curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    if (!t->caFile.empty()) curl().easy_setopt(e, CURLOPT_CAINFO, t->caFile.c_str());
    if (t->post) {
      curl().easy_setopt(e, CURLOPT_POST, 1L);
      curl().easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
      curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->body.size()));
    }
    curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl().multi_add_handle(multi_, e);
    running_.push_back(std::move(t));
  }

  void finish(CURL* e, CURLcode code) {
    Transfer* raw = nullptr;
    curl().easy_getinfo(e, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
    std::unique_ptr<Transfer> t;
    for (auto it = running_.begin(); it != running_.end(); ++it)
      if (it->get() == raw) {
        t = std::move(*it);
        running_.erase(it);
        break;
      }
    long status = 0;
    curl().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl().multi_remove_handle(multi_, e);
    curl().easy_cleanup(e);
    if (!t) return;
    std::string error;
    if (t->tooLarge)
      error = t->url + ": expected an answer of at most " + byteLimitText(kMaxWebAnswerBytes);
    else if (code != CURLE_OK) error = t->errorBuffer[0] ? t->errorBuffer : curl().easy_strerror(code);
    else if (status >= 400) error = "HTTP/1.1 " + std::to_string(status);
    auto shared = std::shared_ptr<Transfer>(std::move(t));
    --inFlight_;
    // The transfer lets go of its answer, which holds the transfer from now on: an answer
    // dropped by a new run frees both.
    std::shared_ptr<ServiceLoop::Answer> answer = std::move(shared->answer);
    shared->loop->give(answer, [this, shared, error, status] {
      if (shared->generation != generation_) return;
      WebRequest& r = *shared->request;
      r.error = error;
      r.responseCode = status;
      r.text = std::move(shared->received);
      r.progress = 1;
      r.isDone = true;
    });
  }

  void run() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) break;
        while (!incoming_.empty()) {
          start(std::move(incoming_.front()));
          incoming_.pop_front();
        }
      }
      int still = 0;
      curl().multi_perform(multi_, &still);
      int left = 0;
      while (CURLMsg* m = curl().multi_info_read(multi_, &left))
        if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result);
      curl().multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running_) {
      curl().multi_remove_handle(multi_, t->easy);
      curl().easy_cleanup(t->easy);
    }
    running_.clear();
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  bool stop_ = false;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<std::unique_ptr<Transfer>> running_;  // worker thread only
  std::atomic<size_t> inFlight_{0};
  uint64_t generation_ = 0;  // main thread only
};

// The thread starts on the first call, and the clear hook is registered with it, once.
WebWorker& worker() {
  static WebWorker* w = [] {
    static WebWorker instance;
    serviceLoop().onClear([] { instance.forget(); });
    return &instance;
  }();
  return *w;
}

std::shared_ptr<WebRequest> begin(const std::string& method, const std::string& url, std::string body) {
  auto r = std::make_shared<WebRequest>();
  r->method = method;
  r->url = url;
  r->body = body;
  // Without libcurl a request fails as one that found no network: done at once, with the
  // system loader's words for what is missing.
  if (!curl().library.loaded()) {
    r->error = curl().library.error();
    r->progress = 1;
    r->isDone = true;
    return r;
  }
  auto t = std::make_unique<Transfer>();
  t->request = r;
  t->url = url;
  t->body = std::move(body);
  t->post = method == "POST";
  // Held to a millisecond .. an hour: a setting past either end means that end.
  t->timeoutMs = heldInRange<long>(serviceNumber("web", "timeoutSeconds", 10.0) * 1000.0, 1, 3600 * 1000, 10000);
  t->caFile = serviceString("web", "caFile", "");
  // Paced by game time, the answer lands in the next frame, which waits for it as long as the
  // request may take.
  t->loop = &serviceLoop();
  t->answer = t->loop->expect(0, static_cast<double>(t->timeoutMs) / 1000.0 + 5.0);
  WebWorker& w = worker();
  t->generation = w.generation();
  w.submit(std::move(t));
  return r;
}

}  // namespace

std::shared_ptr<WebRequest> Web::Get(const std::string& url) { return begin("GET", url, ""); }
std::shared_ptr<WebRequest> Web::Post(const std::string& url, const WWWForm& form) {
  return begin("POST", url, form.encoded());
}
size_t Web::inFlight() { return worker().inFlight(); }

}  // namespace kestrane
