#pragma once
// The plain values of the ad network's API: formats, sizes and anchors of banners, requests
// with their network extras, errors, rewards and paid values.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };
inline constexpr int kAdFormatCount = 4;
/// "banner", "interstitial", "rewarded", "rewarded interstitial".
std::string_view AdFormatName(AdFormat format);

/// Why a load (or a show) failed, numbered as mobile ad networks number them.
enum class AdErrorCode { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
    int GetCode() const { return static_cast<int>(code); }
    const std::string& GetMessage() const { return message; }
};

/// What a rewarded format pays: a type and an amount, as the network's unit says.
struct Reward {
    std::string Type;
    double Amount = 0.0;
};

/// What an impression earned, reported with the paid event.
struct AdValue {
    std::string CurrencyCode;
    int64_t Value = 0;  // micros of the currency
};

/// Where a banner hangs on the screen (numbered 0 to 6 in this order).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner's size in density-independent pixels; the smart banner spans the screen's width
/// with a height that suits the screen.
struct AdSize {
    int width = 0;
    int height = 0;
    bool fullWidth = false;

    constexpr AdSize() = default;
    constexpr AdSize(int w, int h) : width(w), height(h) {}
    constexpr bool operator==(const AdSize&) const = default;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    static constexpr AdSize IABBanner() { return {468, 60}; }
    static constexpr AdSize Leaderboard() { return {728, 90}; }
    static constexpr AdSize SmartBanner() {
        AdSize s;
        s.fullWidth = true;
        return s;
    }
    /// The smart banner's height on a screen this many density-independent pixels high.
    static constexpr int SmartBannerHeight(float screenHeightDp) {
        return screenHeightDp <= 400.0f ? 32 : screenHeightDp <= 720.0f ? 50 : 90;
    }
};

/// One ad request: the network extras travel with it, in the order they were added.
class AdRequest {
public:
    AdRequest& AddExtra(std::string key, std::string value) {
        extras_.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, std::string>>& Extras() const { return extras_; }

private:
    std::vector<std::pair<std::string, std::string>> extras_;
};

}  // namespace bv
