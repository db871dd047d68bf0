/*
 * Serves small HTTP requests from a frame loop without waiting on a socket. After listen has
 * opened the loopback port, each poll accepts connections, gathers their bytes and gives them to
 * parse until a request is whole or refused. The handler runs inside poll, and answer then sends
 * the response and closes the socket. A connection whose fd is -1 is finished, and poll removes it
 * before returning.
 */
#include "app/inspector_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace kestrane {

namespace {

// A steady clock, so that setting the system time can neither expire a connection nor keep it
// alive.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool nonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
  }
}

// Counted from the accept, not from the last byte: sending slowly does not extend it.
constexpr double kIdleSeconds = 2;

}  // namespace

InspectorServer::~InspectorServer() {
  for (Connection& c : connections_) close(c.fd);
  if (listener_ >= 0) close(listener_);
}

bool InspectorServer::listen(uint16_t port, std::string& error) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) {
    error = std::string("cannot open a socket: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
  // The listener must not block, or accept in poll would hold up the frame when nobody is
  // connecting.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0 ||
      !nonBlocking(listener_)) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    return false;
  }
  // With port 0 the system picks the port, so the real number is read back from the socket.
  socklen_t len = sizeof addr;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

// Has three outcomes: true with a whole request, false with a status to refuse it, or false with
// status 0 when more bytes are needed. It starts from the beginning of the data on every call.
bool InspectorServer::parse(const std::string& data, HttpRequest& out, int& errorStatus) {
  errorStatus = 0;
  const size_t headEnd = data.find("\r\n\r\n");
  if (headEnd == std::string::npos) {
    if (data.size() > kMaxHead) errorStatus = 431;
    return false;
  }
  if (headEnd > kMaxHead) {
    errorStatus = 431;
    return false;
  }
  const std::string head = data.substr(0, headEnd);
  const size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  // The first and last spaces bound the target: "GET /state?x=1 HTTP/1.1" has them at 3 and 14,
  // giving "/state?x=1", which is cut to "/state" below. A line with a single space has s1 equal
  // to s2 and is refused.
  const size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
  if (s1 == std::string::npos || s2 == s1 || requestLine.compare(s2 + 1, 5, "HTTP/") != 0) {
    errorStatus = 400;
    return false;
  }
  out.method = requestLine.substr(0, s1);
  out.path = requestLine.substr(s1 + 1, s2 - s1 - 1);
  if (const size_t q = out.path.find('?'); q != std::string::npos) out.path.resize(q);
  size_t length = 0;
  for (size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2; at < head.size();) {
    size_t end = head.find("\r\n", at);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(at, end - at);
    at = end + 2;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = lower(trim(line.substr(0, colon))), value = trim(line.substr(colon + 1));
    if (key == "host") out.host = value;
    else if (key == "content-type") out.contentType = lower(value);
    else if (key == "content-length") {
      // Six digits at most keep stoul from overflowing, and the digit check keeps it from throwing
      // or accepting a sign.
      if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) {
        errorStatus = 400;
        return false;
      }
      length = std::stoul(value);
    } else if (key == "transfer-encoding") {
      errorStatus = 400;  // bodies come with a length, nothing else
      return false;
    }
  }
  if (length > kMaxBody) {
    errorStatus = 413;
    return false;
  }
  // Waits for the rest of the body: a head ending at 100 with a length of 20 needs 124 bytes, four
  // of them for the blank line.
  if (data.size() < headEnd + 4 + length) return false;
  out.body = data.substr(headEnd + 4, length);
  return true;
}

void InspectorServer::answer(Connection& c, const HttpResponse& r) {
  std::string text = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) +
                     "\r\nContent-Type: " + r.contentType + "\r\nContent-Length: " + std::to_string(r.body.size()) +
                     "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n" + r.body;
  // A slow reader loses the rest: the page asks again a quarter of a second later.
  for (size_t sent = 0; sent < text.size();) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could end the
    // whole process.
    const ssize_t n = send(c.fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(c.fd);
  c.fd = -1;
}

void InspectorServer::poll(const Handler& handle) {
  if (listener_ < 0) return;
  // At the limit, further clients stay in the kernel's queue until a later poll has room.
  while (connections_.size() < kMaxConnections) {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) break;
    if (!nonBlocking(fd)) {
      close(fd);
      continue;
    }
    connections_.push_back({fd, {}, now()});
  }
  const double t = now();
  for (Connection& c : connections_) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.data.append(buffer, static_cast<size_t>(n));
        // Past this size parse can no longer ask for more, since both head and body would exceed
        // what it accepts, so reading on would only use memory.
        if (c.data.size() > kMaxHead + kMaxBody + 4) break;
        continue;
      }
      // EAGAIN means the socket is drained for now, so the connection is kept for parsing; an end
      // of stream or another error closes it.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        close(c.fd);
        c.fd = -1;
      }
      break;
    }
    if (c.fd < 0) continue;
    HttpRequest request;
    int refused = 0;
    if (parse(c.data, request, refused)) answer(c, handle(request));
    else if (refused) answer(c, {refused, "text/plain", reason(refused)});
    else if (t - c.since > kIdleSeconds) {
      close(c.fd);
      c.fd = -1;
    }
  }
  // Removal waits until the loop is over, because erasing inside it would invalidate the
  // iteration.
  std::erase_if(connections_, [](const Connection& c) { return c.fd < 0; });
}

}  // namespace kestrane
