#include "scenes/build_list.h"

#include "scenes/flight_demo_scene.h"

namespace bv::scenes {

std::vector<SceneEntry> BuildList() {
    return {
        {0, "flight_demo", BuildFlightDemoScene},
    };
}

}  // namespace bv::scenes
