#pragma once
// A very small HTTP/1.1 server for the live view of `play --inspect`. It listens on 127.0.0.1
// only, is polled between frames on the main thread (no thread of its own), and treats every
// request as outside input: a request line and headers of at most 8 KiB, a body of at most
// 4 KiB, a few connections at once, each dropped after two seconds; one response a connection.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrane {

struct HttpRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // without the query
  std::string host;    // the Host header
  std::string contentType;
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

class InspectorServer {
 public:
  static constexpr size_t kMaxHead = 8 * 1024;
  static constexpr size_t kMaxBody = 4 * 1024;
  static constexpr size_t kMaxConnections = 8;

  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  ~InspectorServer();
  // Listens on 127.0.0.1:port (0: a free port); false with the reason in `error`.
  bool listen(uint16_t port, std::string& error);
  uint16_t port() const { return port_; }
  // Accepts, reads and answers what has arrived, without waiting.
  void poll(const Handler& handle);

  // Splits what a connection sent into a request; false while more is needed. `error` is set
  // (with the status to answer) when the request is refused: too large, or not HTTP.
  static bool parse(const std::string& data, HttpRequest& out, int& errorStatus);

 private:
  struct Connection {
    int fd = -1;
    std::string data;
    double since = 0;
  };
  void answer(Connection& c, const HttpResponse& r);
  int listener_ = -1;
  uint16_t port_ = 0;
  std::vector<Connection> connections_;
};

}  // namespace kestrane
