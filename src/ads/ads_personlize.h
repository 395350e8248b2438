#pragma once
// The game's own consent panel: until the player has confirmed it once it shows at every
// start and asks whether adverts may be personalised. The answer is stored under "npa" and
// reaches the ad requests from the ad manager's next start on.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace bv {

class AdsPersonlize : public Behaviour {
public:
    // Fields, in the order the scene sets them.
    /// Which privacy page the policy button opens.
    bool IsThisPellumin = false;
    Ref<GameObject> AdPanel;
    Ref<GameObject> Personlisedbar;
    Ref<GameObject> Unpersonlisedbar;
    Ref<GameObject> AcceptText;
    Ref<GameObject> DeclineText;
    Ref<GameObject> settingBar;
    /// The pending choice: 0 personalised, 1 not.
    int npaTempValue = 1;

    void Start() override;

    void PersonalisedadsSet();
    void UnPersonalisedadsSet();
    void Manage();
    void Continue();
    void OnClickPrivacyPolicy();

    /// The page `OnClickPrivacyPolicy` opens.
    std::string PrivacyPolicyUrl() const;
};

}  // namespace bv
