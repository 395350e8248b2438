#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bv::test {
namespace {

constexpr int kPollMs = 20;
constexpr size_t kMaxRequestBytes = 64 * 1024;

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(listenFd_, 64) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(listenFd_);
        throw std::runtime_error("test server: bind/listen failed");
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    acceptThread_.join();
    close(listenFd_);
    // No new connection can appear once the accept thread has ended.
    for (std::thread& t : connections_) t.join();
}

void LocalHttpServer::Route(std::string path, HttpReply reply) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(reply);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LocalHttpServer::Hits(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LocalHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            Serve(fd);
            close(fd);
        });
    }
}

bool LocalHttpServer::SendAll(int fd, std::string_view data) const {
    while (!data.empty()) {
        // MSG_NOSIGNAL: a client that gave up must not kill the test run with SIGPIPE.
        const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void LocalHttpServer::WaitUntilClosed(int fd) const {
    char sink[1024];
    while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        if (recv(fd, sink, sizeof(sink), 0) <= 0) return;
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || request.size() > kMaxRequestBytes) return;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);

    HttpReply reply;
    {
        std::lock_guard lock(mutex_);
        ++hits_[path];
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            reply = it->second;
        } else {
            reply.status = 404;
            reply.reason = "Not Found";
            reply.body = "no route " + path;
        }
    }
    if (reply.silent) {
        WaitUntilClosed(fd);
        return;
    }

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    if (reply.declareLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";

    if (reply.stallAfterHeaders) {
        if (SendAll(fd, head) &&
            SendAll(fd, std::string_view(reply.body).substr(0, reply.bytesBeforeStall))) {
            WaitUntilClosed(fd);
        }
        return;
    }
    if (reply.byteGap.count() > 0) {
        bool sending = SendAll(fd, head);
        for (size_t i = 0; sending && !stopping_ && i < reply.body.size(); ++i) {
            std::this_thread::sleep_for(reply.byteGap);
            sending = SendAll(fd, std::string_view(reply.body).substr(i, 1));
        }
        if (sending) shutdown(fd, SHUT_WR);
        WaitUntilClosed(fd);
        return;
    }
    if (SendAll(fd, head) && SendAll(fd, reply.body)) shutdown(fd, SHUT_WR);
    WaitUntilClosed(fd);
}

}  // namespace bv::test
