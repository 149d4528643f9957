// Knocking on the display servers' sockets.
#include "ui/window/display_check.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace goldspiral {
namespace {

// An unset variable reads as empty, so callers treat unset and empty alike.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A connection to a local socket by path; an abstract one when the name starts with '@'.
bool answersLocally(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The name must leave room for sun_path's terminating NUL, so a longer one is refused rather
  // than cut short.
  if (name.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.data(), name.size());
  socklen_t length = sizeof address;
  // An abstract name is not NUL-terminated: the '@' becomes the leading NUL, and the length counts
  // the name's bytes only, so "@/tmp/.X11-unix/X0" gives the offset plus 18.
  if (name[0] == '@') {
    address.sun_path[0] = '\0';
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return connected;
}

// A TCP connection, given up after two seconds.
bool answersOverTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The hints name no family, so every address the host resolves to is tried in turn, and the loop
  // stops at the first that connects.
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool connected = false;
  for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
    // Non-blocking, so that connect returns EINPROGRESS and the poll below caps the wait at 2000
    // ms.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      connected = true;
    } else if (errno == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      int error = 0;
      socklen_t size = sizeof error;
      // A refused connection also wakes poll as writable; SO_ERROR tells whether the pending
      // connect succeeded.
      connected = poll(&wait, 1, 2000) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    close(fd);
  }
  freeaddrinfo(found);
  return connected;
}

// DISPLAY is [host]:number[.screen]; no host (or "unix") is the local socket of that number.
bool xAnswers(const std::string& display) {
  // atoi stops at the '.', so ":1.0" gives number 1 with an empty host.
  const std::size_t colon = display.rfind(':');
  if (display.empty() || colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  const int number = std::atoi(display.substr(colon + 1).c_str());
  if (host.empty() || host == "unix") {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    // The socket file is tried first, then the abstract socket of the same name.
    return answersLocally(socket) || answersLocally("@" + socket);
  }
  if (host[0] == '/') return answersLocally(display);  // a launchd-style socket path
  // An X server over TCP listens on 6000 plus the display number: "remote:2" is port 6002.
  return answersOverTcp(host, 6000 + number);
}

bool waylandAnswers(const std::string& display) {
  if (display.empty()) return false;
  if (display[0] == '/') return answersLocally(display);
  const std::string runtime = environment("XDG_RUNTIME_DIR");
  return !runtime.empty() && answersLocally(runtime + "/" + display);
}

}  // namespace

DisplayChoice chooseDisplay(bool waylandPluginInstalled) {
  const std::string x = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
  // Checked once: it decides the choice and also the message given when X fails.
  const bool waylandUp = waylandAnswers(wayland);
  if (waylandUp && waylandPluginInstalled) return {"wayland", ""};
  if (xAnswers(x)) return {"xcb", ""};
  // Reached only when Wayland answers without its plugin and X did not answer.
  if (waylandUp)
    return {"", "Wayland のディスプレイ " + wayland +
                    " は応答しますが、Qt の Wayland プラグインがインストールされていません (パッケージ qt6-wayland)"};
  if (x.empty() && wayland.empty())
    return {"", "ウィンドウを開くディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)"};
  if (wayland.empty()) return {"", "X のディスプレイ " + x + " に接続できません"};
  if (x.empty()) return {"", "Wayland のディスプレイ " + wayland + " に接続できません"};
  return {"", "Wayland のディスプレイ " + wayland + " にも X のディスプレイ " + x + " にも接続できません"};
}

}  // namespace goldspiral
