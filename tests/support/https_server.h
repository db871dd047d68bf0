#pragma once
// A small HTTPS server on a loopback port for web tests, with a certificate made when the test
// starts (by the openssl command). Each connection is answered on a thread of its own, the way
// the test sets: a status and body, after an optional delay, or never.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_content.h"

namespace kestrane::test {

// A key and a self-signed certificate for 127.0.0.1 in `dir`; false when openssl failed.
inline bool makeCertificate(const TempContent& dir, const std::string& name) {
  const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
                          "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                          dir.path(name + ".key") + "' -out '" + dir.path(name + ".pem") + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

class HttpsServer {
 public:
  struct Reply {
    int status = 200;
    std::string body = "ok";
    int delayMs = 0;
    bool never = false;  // keep the connection open without answering
  };
  struct Request {
    std::string head, body;
  };

  // Serves with the certificate `name` made in `dir`.
  HttpsServer(const TempContent& dir, const std::string& name) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test
    ctx_ = SSL_CTX_new(TLS_server_method());
    ok_ = SSL_CTX_use_certificate_file(ctx_, dir.path(name + ".pem").c_str(), SSL_FILETYPE_PEM) == 1 &&
          SSL_CTX_use_PrivateKey_file(ctx_, dir.path(name + ".key").c_str(), SSL_FILETYPE_PEM) == 1;
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ok_ = ok_ && bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener_, 16) == 0;
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~HttpsServer() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : workers_) t.join();
    close(listener_);
    SSL_CTX_free(ctx_);
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  bool ok() const { return ok_; }
  int port() const { return port_; }
  std::string url(const std::string& path = "/") const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  void setReply(Reply r) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = r;
  }
  std::vector<Request> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }
  // Waits up to `ms`, ending early when the server stops.
  void pause(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void serve(int fd) {
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      std::string in;
      char buf[4096];
      size_t headEnd = std::string::npos, need = 0;
      while (!stop_) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
        if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
          size_t cl = in.find("Content-Length: ");
          need = cl != std::string::npos && cl < headEnd ? std::stoul(in.substr(cl + 16)) : 0;
        }
        if (headEnd != std::string::npos && in.size() >= headEnd + 4 + need) break;
      }
      Reply r;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        r = reply_;
        if (headEnd != std::string::npos) requests_.push_back({in.substr(0, headEnd), in.substr(headEnd + 4)});
      }
      if (r.never) pause(60000);
      else pause(r.delayMs);
      if (!stop_) {
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " Status\r\nContent-Length: " +
                          std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
        SSL_write(ssl, out.data(), static_cast<int>(out.size()));
        SSL_shutdown(ssl);
      }
    }
    SSL_free(ssl);
    close(fd);
  }

  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;  // acceptor thread only, joined at the end
  std::mutex mutex_;
  Reply reply_;
  std::vector<Request> requests_;
};

}  // namespace kestrane::test
