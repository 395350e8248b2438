#pragma once
// The consent platform's form: loaded once the consent information is up to date, shown once.
// The player answers with "Consent", "Do not consent" or their own choices under "Manage
// options"; any answer is kept by the platform, and the status is obtained from then on.

#include <functional>
#include <memory>
#include <optional>

#include "platform/consent/consent_types.h"

namespace bv {

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
    using ShowCallback = std::function<void(std::optional<FormError>)>;

    /// `done` runs on the main thread with the form, or with none and the error.
    static void Load(LoadCallback done);
    /// `done` runs on the main thread once the player has answered (no error), or at once
    /// with the error when it cannot be shown.
    void Show(ShowCallback done);

    bool Used() const { return used_; }

private:
    friend class ConsentPlatform;
    ConsentForm() = default;
    bool used_ = false;
};

}  // namespace bv
