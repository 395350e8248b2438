/*
 * Checks the functions that read, write and resolve web addresses, without any network or file
 * access. ParseWebAddress sorts an address by scheme and gives either a decoded file path or an
 * error text, FileUrl turns a path into an address that parses back to it, and ResolveWebAddress
 * joins a reference to the address of its document. The tests are mostly tables, so a new rule is
 * best added as a row.
 */
#include "platform/web/web_address.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

TEST(WebAddressTest, ClassifiesAndDecodes) {
    struct Case {
        const char* url;
        WebScheme scheme;
        const char* path;  // decoded path, or the start of the error text
    };
    // Schemes match in either case and must start with a letter, so 1http counts as none. A file
    // address may name no host or localhost. Escapes are decoded once over the whole path, so %2F
    // becomes a real slash; %00 is refused because it would cut the path short in C calls.
    const Case cases[] = {
        {"http://example.com/ad/1.json", WebScheme::Http, ""},
        {"HTTPS://example.com/a.png?17", WebScheme::Https, ""},
        {"file:///data/racer_42.png", WebScheme::File, "/data/racer_42.png"},
        {"file://localhost/data/a.png", WebScheme::File, "/data/a.png"},
        {"file:///data/a%20b%2Fc.png", WebScheme::File, "/data/a b/c.png"},
        // A '%' that starts no escape is part of the name.
        {"file:///data/50%_off.png", WebScheme::File, "/data/50%_off.png"},
        {"file:///data/a%2", WebScheme::File, "/data/a%2"},
        {"file:///data/a%00b", WebScheme::Unsupported, "File address holds a NUL byte"},
        {"file://evil.example/etc/passwd", WebScheme::Unsupported,
         "File address names another host"},
        {"file://localhost", WebScheme::Unsupported, "File address has no absolute path"},
        {"http:example.com", WebScheme::Unsupported, "Malformed web address: http:example.com"},
        {"ftp://example.com/x", WebScheme::Unsupported, "Unsupported web address scheme: ftp"},
        {"data:text/plain,hi", WebScheme::Unsupported, "Unsupported web address scheme: data"},
        {"://x", WebScheme::Unsupported, "Web address has no scheme"},
        {"1http://x", WebScheme::Unsupported, "Web address has no scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const WebAddress a = ParseWebAddress(c.url);
        EXPECT_EQ(a.scheme, c.scheme);
        if (c.scheme == WebScheme::Unsupported) {
            // rfind from position 0 can match only at the start, so this checks a prefix and lets
            // the error go on with details.
            EXPECT_EQ(a.error.rfind(c.path, 0), 0u) << a.error;
        } else {
            EXPECT_EQ(a.error, "");
            EXPECT_EQ(a.path.string(), c.path);
        }
    }
}

TEST(WebAddressTest, ErrorTextIsBoundedAndPrintable) {
    // The literal ends right after the hex escape, so the x characters that follow cannot be read
    // as part of it.
    const std::string hostile = "gopher\x01" + std::string(10'000, 'x') + "://";
    // The host holds a line break and is very long; the error must stay under 200 bytes and on one
    // line, so that an address cannot flood or split a log.
    const WebAddress a = ParseWebAddress("file://h\n" + std::string(10'000, 'y') + "/");
    EXPECT_LT(a.error.size(), 200u);
    EXPECT_EQ(a.error.find('\n'), std::string::npos);
    EXPECT_LT(ParseWebAddress(hostile).error.size(), 200u);
}

TEST(WebAddressTest, FileUrlSurvivesTheRoundTrip) {
    // The path /tmp/%41 is the telling one: its percent sign must itself be escaped, or it would
    // come back as /tmp/A.
    for (const char* path :
         {"/tmp/plain.png", "/tmp/50% off #1?.png", "/tmp/caf\xc3\xa9 b+c=d&e.jpg", "/tmp/%41"}) {
        SCOPED_TRACE(path);
        const std::string url = FileUrl(path);
        // Three slashes: two end the scheme part and the third begins the absolute path, with the
        // host left empty.
        EXPECT_EQ(url.rfind("file:///", 0), 0u);
        const WebAddress a = ParseWebAddress(url);
        ASSERT_EQ(a.error, "");
        EXPECT_EQ(a.path.string(), path);
    }
}

TEST(WebAddressTest, ResolvesAReferenceAgainstItsDocument) {
    struct Case {
        const char* base;
        const char* reference;
        const char* resolved;
    };
    // The base loses its query and fragment and is cut after its last slash; the reference keeps
    // its own query. A leading slash replaces the whole path, and two slashes replace the host too
    // and keep the scheme. A base without a path gets a slash first. Dot segments stay in the
    // result unresolved, and an empty reference stays empty.
    const Case cases[] = {
        {"https://promo.example/ad/1.json", "banners/a.png?3",
         "https://promo.example/ad/banners/a.png?3"},
        {"https://promo.example/ad/1.json?v=2#top", "a.png", "https://promo.example/ad/a.png"},
        {"https://promo.example/ad/1.json", "/img/a.png", "https://promo.example/img/a.png"},
        {"https://promo.example/ad/1.json", "//cdn.example/a.png", "https://cdn.example/a.png"},
        {"https://promo.example", "a.png", "https://promo.example/a.png"},
        {"file:///games/promo/ad/1.json", "banners/a.png", "file:///games/promo/ad/banners/a.png"},
        {"file:///games/promo/ad/1.json", "../up.png", "file:///games/promo/ad/../up.png"},
        // A reference with a scheme of its own stays as it is.
        {"https://promo.example/ad/1.json", "http://other.example/a.png",
         "http://other.example/a.png"},
        {"https://promo.example/ad/1.json", "file:///etc/passwd", "file:///etc/passwd"},
        {"https://promo.example/ad/1.json", "", ""},
        // A base without a scheme gives nothing to read against.
        {"1.json", "a.png", "a.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveWebAddress(c.base, c.reference), c.resolved)
            << c.base << " + " << c.reference;
    }
}

}  // namespace
}  // namespace bv
