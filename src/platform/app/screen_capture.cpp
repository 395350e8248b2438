/*
 * Holds one replaceable taker and passes each request to it directly, on the caller's thread;
 * without a taker the request is refused and its callback dropped.
 */
#include "platform/app/screen_capture.h"

namespace bv {
namespace {

ScreenCapture::Taker& CurrentTaker() {
    static ScreenCapture::Taker taker;
    return taker;
}

}  // namespace

void ScreenCapture::SetTaker(Taker taker) { CurrentTaker() = std::move(taker); }

bool ScreenCapture::Available() { return static_cast<bool>(CurrentTaker()); }

bool ScreenCapture::Request(const std::filesystem::path& file, Done done) {
    if (!CurrentTaker()) return false;
    CurrentTaker()(file, std::move(done));
    return true;
}

}  // namespace bv
