/*
 * Turns the bar's two hooks into text: growth sets the percentage and picks the status line by
 * range, while a restart resets only the percentage.
 */
#include "menus/loadingtext.h"

#include <cmath>
#include <string>

#include "platform/ui/text.h"

namespace bv {

void loadingtext::Restarted() {
    if (Text* t = text.Get()) t->SetText(std::string(kRestartText));
}

void loadingtext::Grew(float fill) {
    // Rounded down, so a fill of 0.339 gives 33 and still reads as loading. At 0 percent no range
    // matches and the status line stays as it was.
    const int percent = static_cast<int>(std::floor(fill * 100.0f));
    if (Text* status = textNormal.Get()) {
        if (percent >= 1 && percent <= 33) {
            status->SetText(std::string(kLoadingText));
        } else if (percent >= 34 && percent <= 67) {
            status->SetText(std::string(kDownloadingText));
        } else if (percent >= 68 && percent <= 100) {
            status->SetText(std::string(kPleaseWaitText));
        }
    }
    if (Text* t = text.Get()) t->SetText(std::to_string(percent) + "%");
}

}  // namespace bv
