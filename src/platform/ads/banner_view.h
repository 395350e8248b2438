#pragma once
// A banner: a strip of advert at an anchor of the screen (or at x, y from its top left), in
// density-independent pixels. It shows as soon as it has loaded unless it was hidden; a press
// on it opens what it promotes.

#include <memory>
#include <string>

#include "platform/ads/ad_object.h"
#include "platform/ui/event.h"

namespace bv {

class BannerView : public AdObject {
public:
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
    /// At `x`, `y` density-independent pixels from the screen's top left corner.
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, int x, int y);
    ~BannerView() override;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    /// Takes it off the screen for good; nothing it does afterwards has an effect.
    void Destroy();

    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    bool HasCustomPosition() const { return customPosition_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    bool Hidden() const { return hidden_; }

    UiEvent<>& OnAdLoaded() { return loaded_; }
    UiEvent<const AdError&>& OnAdFailedToLoad() { return failedToLoad_; }
    UiEvent<>& OnAdOpening() { return opening_; }
    UiEvent<>& OnAdClosed() { return closed_; }
    UiEvent<const AdValue&>& OnPaidEvent() { return paid_; }

private:
    BannerView(std::string unitId, AdSize size)
        : AdObject(AdFormat::Banner, std::move(unitId)), size_(size) {}
    void Loaded() override { loaded_.Invoke(); }
    void FailedToLoad(const AdError& e) override { failedToLoad_.Invoke(e); }
    void Opened() override { opening_.Invoke(); }
    void Closed() override { closed_.Invoke(); }
    void Paid(const AdValue& v) override { paid_.Invoke(v); }
    std::shared_ptr<BannerView> Self();

    AdSize size_;
    AdPosition position_ = AdPosition::Bottom;
    bool customPosition_ = false;
    int x_ = 0;
    int y_ = 0;
    bool hidden_ = false;

    UiEvent<> loaded_;
    UiEvent<const AdError&> failedToLoad_;
    UiEvent<> opening_;
    UiEvent<> closed_;
    UiEvent<const AdValue&> paid_;
};

}  // namespace bv
