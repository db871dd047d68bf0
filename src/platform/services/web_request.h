#pragma once
// Web requests on libcurl: a form post (URL-encoded) or a get, run by one worker thread that
// drives every transfer at once, so that no frame ever waits on the network. A routine waits
// for one with `co_await WaitUntilDone(request)`; the request is marked done on the main
// thread, in the frame loop. Each request has a hard time limit (`web.timeoutSeconds`, 10);
// HTTPS always verifies the peer's certificate and host name, against the system's CA store or
// the file `web.caFile` names. Answers arrive by the wall clock, not by game time.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/routine.h"

namespace kestrane {

// Fields of a form, in the order they were added.
class WWWForm {
 public:
  void AddField(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // name=value&name=value, each part percent-encoded (application/x-www-form-urlencoded).
  std::string encoded() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// The body of an answer is at most this large; a longer one ends the request as an error.
constexpr size_t kMaxWebAnswerBytes = 4u << 20;

class WebRequest : public AsyncOperation {
 public:
  std::string method;  // "GET" or "POST"
  std::string url;
  std::string body;
  // Once done: the transfer's error ("" when it succeeded), the HTTP status (0 when no answer
  // came) and the answer's body.
  std::string error;
  long responseCode = 0;
  std::string text;
};

namespace Web {
std::shared_ptr<WebRequest> Get(const std::string& url);
std::shared_ptr<WebRequest> Post(const std::string& url, const WWWForm& form);
// Requests still under way.
size_t inFlight();
}  // namespace Web

// Percent-encodes everything but unreserved characters (RFC 3986); spaces become "%20".
std::string percentEncode(const std::string& text);

}  // namespace kestrane
