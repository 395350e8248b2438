#pragma once
// The cross-promotion manager as the rest of the game sees it: the handle and the
// operations the menus, the mission and the banner slots call. The manager itself (the
// feed, the picture cache, the rotation) is the component in ias_manager_component.h;
// until one exists the handle reads empty and callers skip the call.
//
// Banner indices are 1-based; banner n of the main list is the banner of menu screen n.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Texture;

class IAS_Manager : public Behaviour {
public:
    /// The manager of this run; empty while none exists.
    static inline Ref<IAS_Manager> Instance;

    // A manager without lists of its own (a test's double) serves nothing: nothing ready,
    // no banners, nothing installed.

    /// Whether the list is complete: its banners chosen and their pictures loaded.
    virtual bool Main_IASReady() const { return false; }
    virtual bool Backscreen_IASReady() const { return false; }
    /// Game clock (seconds) when the list last became complete; 0 before that.
    virtual float MainLastUpdated() const { return 0.0f; }
    virtual float BackscreenLastUpdated() const { return 0.0f; }

    /// Installed packages of the publisher and its partner.
    virtual const std::vector<std::string>& InstalledApps() const { return noApps_; }
    virtual void SetInstalledApps(std::vector<std::string> /*apps*/) {}

    /// Link of banner `bannerIndex` of the list; empty for an index the list does not have.
    virtual std::string GetAdURL(int /*bannerIndex*/, bool /*isBackscreen*/) { return {}; }
    /// Picture of banner `bannerIndex` of the list; null for an index the list does not
    /// have, or a banner without a picture.
    virtual std::shared_ptr<Texture> GetAdTexture(int /*bannerIndex*/, bool /*isBackscreen*/) {
        return nullptr;
    }

    /// Moves the main banners on to their next slots (ignored while the list is not
    /// complete).
    virtual void ResetMainBanners() = 0;
    /// Chooses and shuffles the backscreen banners anew (ignored while not complete).
    virtual void ResetBackscreenBanners() {}
    /// Sends a request to `URL` and forgets the answer (a menu element may ping an address).
    virtual void ProcessRequest(const std::string& /*URL*/) {}

private:
    static inline const std::vector<std::string> noApps_;
};

}  // namespace bv
