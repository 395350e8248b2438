#pragma once
// The ad manager on the local network as the first scene sets it up, with the publisher's
// units, and the menu's controller as the garage it pays.

#include <string>
#include <vector>

#include "ads/admob_manager_component.h"
#include "menus/vehicle_selection.h"
#include "platform/ads/ad_network.h"
#include "support/services_fixture.h"

namespace bv::test {

class AdsTest : public ServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// A fresh engine (and process state) for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    /// The manager object of the first scene, its units set as the scene sets them; it
    /// starts with the next frame.
    AdmobManagerComponent& MakeManager();
    /// Makes the manager, runs its start-up and lets every load answer.
    AdmobManagerComponent& StartManager();
    /// The menu's controller, bare: it counts each video it is paid in "TotalVideosWatched".
    Vehicle_selection& MakeGarage();
    static int VideosWatched();

    static AdNetwork& Net() { return AdNetwork::Current(); }
    /// The unit ids of the requests of one format, in order, from `from` on.
    static std::vector<std::string> Requested(AdFormat format, size_t from = 0);
    static std::string TestUnit(AdFormat format) { return std::string(Net().TestUnitId(format)); }
    /// The publisher's unit of a format and slot.
    static std::string Unit(AdFormat format, int slot);
};

}  // namespace bv::test
