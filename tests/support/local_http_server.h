#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the web layer: canned replies by path,
// plus the misbehaviours real servers show (silence, a stall after the headers, a body sent
// a byte at a time, a body with no declared length, a body or headers without end). It can
// speak TLS with a self-signed certificate made when it starts. One thread per connection;
// the destructor ends them all.

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace bv::test {

struct HttpReply {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    /// false: no Content-Length; the body ends when the server closes the connection.
    bool declareLength = true;
    /// Say nothing at all after reading the request.
    bool silent = false;
    /// Send the headers and this many body bytes, then nothing more (a declared length
    /// promises the rest).
    bool stallAfterHeaders = false;
    size_t bytesBeforeStall = 0;
    /// Send the body one byte at a time with this gap between bytes (0: all at once).
    std::chrono::milliseconds byteGap{0};
    /// After the headers, send body bytes until the client hangs up.
    bool endlessBody = false;
    /// After the status line, send header lines until the client hangs up.
    bool endlessHeaders = false;

    static HttpReply Body(std::string body) {
        HttpReply r;
        r.body = std::move(body);
        return r;
    }
    static HttpReply Status(int status, std::string reason) {
        HttpReply r;
        r.status = status;
        r.reason = std::move(reason);
        return r;
    }
    HttpReply& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpReply& Unsized() {
        declareLength = false;
        return *this;
    }
    HttpReply& Silent() {
        silent = true;
        return *this;
    }
    HttpReply& Trickle(std::chrono::milliseconds gap) {
        byteGap = gap;
        return *this;
    }
    HttpReply& Endless() {
        endlessBody = true;
        declareLength = false;
        return *this;
    }
    HttpReply& EndlessHeaders() {
        endlessHeaders = true;
        return *this;
    }
    HttpReply& StallAfter(size_t bodyBytes) {
        stallAfterHeaders = true;
        bytesBeforeStall = bodyBytes;
        return *this;
    }
};

class LocalHttpServer {
public:
    enum class Security { Plain, SelfSignedTls };

    explicit LocalHttpServer(Security security = Security::Plain);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// Serves `reply` for GET `path`; paths without a route get "404 Not Found".
    void Route(std::string path, HttpReply reply);
    int Port() const { return port_; }
    /// "http://127.0.0.1:<port><path>" (https for a TLS server).
    std::string Url(std::string_view path) const;
    /// A TLS server's certificate as a PEM file (for a client that chooses to trust it).
    const std::string& CertificateFile() const { return certFile_; }
    /// Number of requests received for `path`.
    int Hits(std::string_view path) const;

private:
    struct Connection;
    void AcceptLoop();
    void Serve(Connection& c);
    void Reply(Connection& c, const HttpReply& reply);
    bool SendAll(Connection& c, std::string_view data) const;
    /// > 0 bytes read, 0 the client is gone, < 0 nothing yet (ask again).
    long ReadSome(Connection& c, char* buffer, size_t size) const;
    void WaitUntilClosed(Connection& c) const;
    void MakeCertificate();

    Security security_;
    void* tls_ = nullptr;  // SSL_CTX
    std::string certFile_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::map<std::string, HttpReply, std::less<>> routes_;
    std::map<std::string, int, std::less<>> hits_;
    std::vector<std::thread> connections_;
};

}  // namespace bv::test
