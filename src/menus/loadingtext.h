#pragma once
// A progress bar with its percentage and a status line that changes as it fills.

#include <string_view>

#include "menus/loadingbar.h"

namespace bv {

class Text;

class loadingtext : public loadingbar {
public:
    static constexpr std::string_view kLoadingText = "Loading...";
    static constexpr std::string_view kDownloadingText = "Downloading...";
    static constexpr std::string_view kPleaseWaitText = "Please wait...";
    static constexpr std::string_view kRestartText = "0%";

    /// The percentage.
    Ref<Text> text;
    /// The status line.
    Ref<Text> textNormal;

    loadingtext() { speed = 200.0f; }

protected:
    void Restarted() override;
    void Grew(float fill) override;
};

}  // namespace bv
