/*
 * Serves canned replies, including deliberately broken ones, over plain or TLS sockets on the
 * loopback address. The constructor prepares the certificate if asked, binds a port and starts the
 * accept thread, which gives each client its own thread to read one request, count it, look up the
 * route and reply. The mutex guards routes, hit counts and the thread list. The waiting and
 * endless-sending loops check stopping_, which is how the destructor gets the threads to finish
 * before it joins them.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace bv::test {
namespace {

// Bounds each idle wait in milliseconds, and so how long a waiting thread takes to notice
// stopping_.
constexpr int kPollMs = 20;
// Tested before each read, so a request can pass the limit by up to one 4096-byte buffer before it
// is dropped.
constexpr size_t kMaxRequestBytes = 64 * 1024;
constexpr size_t kEndlessChunk = 16 * 1024;

SSL_CTX* Tls(void* p) { return static_cast<SSL_CTX*>(p); }

}  // namespace

// A null ssl selects plain socket calls. The thread started in AcceptLoop releases both members,
// not this struct.
struct LocalHttpServer::Connection {
    int fd = -1;
    SSL* ssl = nullptr;
};

LocalHttpServer::LocalHttpServer(Security security) : security_(security) {
    // Must happen before the accept thread starts, since connection threads read tls_ without the
    // lock.
    if (security_ == Security::SelfSignedTls) MakeCertificate();
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads the choice back into addr.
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
    // Freed only after the joins, because connection threads create their SSL objects from this
    // context.
    if (tls_) SSL_CTX_free(Tls(tls_));
    if (!certFile_.empty()) std::remove(certFile_.c_str());
}

// A key and a certificate for 127.0.0.1 signed by that key: what a server shows that nobody
// vouches for.
void LocalHttpServer::MakeCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("test server: no key");
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Using the subject as the issuer is what makes the certificate self-issued.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against the alternative name, and CA:TRUE lets the certificate
    // act as its own trust anchor.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes after all fields and extensions are set, because the signature covers them.
    X509_sign(cert, key, EVP_sha256());

    SSL_CTX* ctxTls = SSL_CTX_new(TLS_server_method());
    if (!ctxTls || SSL_CTX_use_certificate(ctxTls, cert) != 1 ||
        SSL_CTX_use_PrivateKey(ctxTls, key) != 1) {
        throw std::runtime_error("test server: TLS set-up failed");
    }
    tls_ = ctxTls;
    char pattern[] = "/tmp/bv-test-cert-XXXXXX";
    // mkstemp overwrites the X characters in place, so pattern then holds the real file name.
    const int fd = mkstemp(pattern);
    FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!file || PEM_write_X509(file, cert) != 1) throw std::runtime_error("test server: PEM");
    fclose(file);
    certFile_ = pattern;
    // The TLS context holds its own references to the certificate and key, so the local ones can
    // be released.
    X509_free(cert);
    EVP_PKEY_free(key);
}

void LocalHttpServer::Route(std::string path, HttpReply reply) {
    std::lock_guard lock(mutex_);
    // A second call for the same path replaces the earlier reply for requests looked up
    // afterwards.
    routes_[std::move(path)] = std::move(reply);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return (security_ == Security::Plain ? "http" : "https") + std::string("://127.0.0.1:") +
           std::to_string(port_) + std::string(path);
}

int LocalHttpServer::Hits(std::string_view path) const {
    std::lock_guard lock(mutex_);
    // Using find instead of the index operator avoids adding an entry for a path nobody requested.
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
        // Finished threads stay in this list until the destructor joins them.
        connections_.emplace_back([this, fd] {
            Connection c{fd, nullptr};
            if (tls_) {
                // Reads give up now and then, so a silent client cannot hold the server's end.
                timeval wait{0, kPollMs * 1000};
                setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                c.ssl = SSL_new(Tls(tls_));
                SSL_set_fd(c.ssl, fd);
                int r = 0;
                // A receive timeout shows up as WANT_READ and the handshake is tried again; any
                // other failure ends the connection unserved.
                while ((r = SSL_accept(c.ssl)) != 1 && !stopping_ &&
                       SSL_get_error(c.ssl, r) == SSL_ERROR_WANT_READ) {
                }
                if (r == 1) Serve(c);
                SSL_free(c.ssl);
                ERR_clear_error();
            } else {
                Serve(c);
            }
            close(fd);
        });
    }
}

bool LocalHttpServer::SendAll(Connection& c, std::string_view data) const {
    while (!data.empty()) {
        ssize_t n = 0;
        if (c.ssl) {
            n = SSL_write(c.ssl, data.data(), static_cast<int>(data.size()));
        } else {
            // MSG_NOSIGNAL: a client that gave up must not kill the test run with SIGPIPE.
            n = send(c.fd, data.data(), data.size(), MSG_NOSIGNAL);
        }
        if (n <= 0) return false;
        // One call may accept only part of the data, so the loop goes on with the remainder.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

long LocalHttpServer::ReadSome(Connection& c, char* buffer, size_t size) const {
    if (c.ssl) {
        const int n = SSL_read(c.ssl, buffer, static_cast<int>(size));
        if (n > 0) return n;
        // The 20 ms receive timeout becomes -1, while a closed or failed session becomes 0.
        return SSL_get_error(c.ssl, n) == SSL_ERROR_WANT_READ ? -1 : 0;
    }
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) return -1;
    const ssize_t n = recv(c.fd, buffer, size, 0);
    return n > 0 ? n : 0;
}

void LocalHttpServer::WaitUntilClosed(Connection& c) const {
    char sink[1024];
    while (!stopping_) {
        if (ReadSome(c, sink, sizeof(sink)) == 0) return;
    }
}

void LocalHttpServer::Serve(Connection& c) {
    std::string request;
    // The blank line may be split across two reads, so the whole accumulated text is searched each
    // time.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || request.size() > kMaxRequestBytes) return;
        char buffer[4096];
        const long n = ReadSome(c, buffer, sizeof(buffer));
        if (n == 0) return;
        if (n > 0) request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ') + 1;
    // For "GET /a HTTP/1.1" the first space is at 3, start is 4, and the next space at 6 gives
    // "/a". A query string stays part of the path.
    const std::string path = request.substr(start, request.find(' ', start) - start);

    HttpReply reply;
    {
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so paths that get a 404 count too.
        ++hits_[path];
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            // The reply is copied so that the lock is not held during a slow or endless send.
            reply = it->second;
        } else {
            reply.status = 404;
            reply.reason = "Not Found";
            reply.body = "no route " + path;
        }
    }
    Reply(c, reply);
}

void LocalHttpServer::Reply(Connection& c, const HttpReply& reply) {
    // The modes are tested in order and the first match wins, so silent overrides all the others.
    if (reply.silent) {
        WaitUntilClosed(c);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    // The blank line that ends the headers is never sent, so the client keeps waiting for it.
    if (reply.endlessHeaders) {
        bool sending = SendAll(c, head);
        const std::string line = "X-Filler: " + std::string(1000, 'h') + "\r\n";
        while (sending && !stopping_) sending = SendAll(c, line);
        return;
    }
    if (reply.declareLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";

    if (reply.endlessBody) {
        bool sending = SendAll(c, head);
        const std::string chunk(kEndlessChunk, 'e');
        while (sending && !stopping_) sending = SendAll(c, chunk);
        return;
    }
    if (reply.stallAfterHeaders) {
        // With a 10-byte body and bytesBeforeStall 4, the declared length says 10 but only 4
        // arrive. A count beyond the body is cut to its size.
        if (SendAll(c, head) &&
            SendAll(c, std::string_view(reply.body).substr(0, reply.bytesBeforeStall))) {
            WaitUntilClosed(c);
        }
        return;
    }
    if (reply.byteGap.count() > 0) {
        bool sending = SendAll(c, head);
        for (size_t i = 0; sending && !stopping_ && i < reply.body.size(); ++i) {
            std::this_thread::sleep_for(reply.byteGap);
            sending = SendAll(c, std::string_view(reply.body).substr(i, 1));
        }
        // Closing only the sending side marks the end of the body while the client's close can
        // still be read.
        if (sending && !c.ssl) shutdown(c.fd, SHUT_WR);
        WaitUntilClosed(c);
        return;
    }
    if (SendAll(c, head) && SendAll(c, reply.body)) {
        if (c.ssl) {
            // Sends the TLS close notice, which tells the client that the body ended on purpose
            // when no length was declared.
            SSL_shutdown(c.ssl);
        } else {
            shutdown(c.fd, SHUT_WR);
        }
    }
    // Closing a socket with unread input can reset the connection and cost the client the end of
    // the reply, so input is drained until the client leaves.
    WaitUntilClosed(c);
}

}  // namespace bv::test
