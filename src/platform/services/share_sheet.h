#pragma once
// The share sheet: a request with a file, a subject, a text and a link, and a callback told
// the result and the application the player picked. The stand-in answers a frame later with
// `share.result` ("Shared", "NotShared" or "Unknown") and `share.app`, and logs the request.
#include <functional>
#include <string>
#include <vector>

namespace kestrane {

enum class ShareResult { Unknown, Shared, NotShared };
const char* shareResultName(ShareResult r);

class NativeShare {
 public:
  using Callback = std::function<void(ShareResult, const std::string& app)>;
  NativeShare& AddFile(const std::string& path) {
    files_.push_back(path);
    return *this;
  }
  NativeShare& SetSubject(const std::string& s) {
    subject_ = s;
    return *this;
  }
  NativeShare& SetText(const std::string& t) {
    text_ = t;
    return *this;
  }
  NativeShare& SetUrl(const std::string& u) {
    url_ = u;
    return *this;
  }
  NativeShare& SetCallback(Callback c) {
    callback_ = std::move(c);
    return *this;
  }
  void Share();

  const std::vector<std::string>& files() const { return files_; }
  const std::string& subject() const { return subject_; }
  const std::string& text() const { return text_; }
  const std::string& url() const { return url_; }
  const Callback& callback() const { return callback_; }

 private:
  std::vector<std::string> files_;
  std::string subject_, text_, url_;
  Callback callback_;
};

// What happens to a shown request: the stand-in unless a test put another in its place.
using ShareSheet = std::function<void(const NativeShare&)>;
void setShareSheet(ShareSheet sheet);  // nullptr: the stand-in again

// The application's temporary cache folder, made when missing: $XDG_CACHE_HOME/kestrane, or
// kestrane in the system's temporary folder.
std::string temporaryCachePath();

}  // namespace kestrane
