#pragma once
// A library of the system opened when it is first needed, not when the program starts: the
// window, the sound device and web requests each pull in a large tree of libraries (X11,
// Wayland, PulseAudio, TLS, Kerberos, ...) that commands like `check` never use, and linking
// them at start made every command pay for loading them. The library stays open for as long as
// the program runs (its threads and handlers may outlive any one user).
#include <string>

namespace kestrane {

class SystemLibrary {
 public:
  // Opens `file` (a soname such as "libcurl.so.4") at once; loaded() says whether it worked.
  explicit SystemLibrary(const char* file);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // Points `f` at the function called `name`, or leaves it null and records the error. Only
  // declared types are used, so a call through `f` is checked against the library's header.
  template <class F>
  void bind(F*& f, const char* name) {
    f = reinterpret_cast<F*>(symbol(name));
  }

  // True when the library and every function bound so far were found.
  bool loaded() const { return error_.empty(); }
  // Why not, as the system's loader said it ("libcurl.so.4: cannot open shared object file: ...").
  const std::string& error() const { return error_; }

 private:
  void* symbol(const char* name);
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kestrane
