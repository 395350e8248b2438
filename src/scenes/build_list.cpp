#include "scenes/build_list.h"

#include "scenes/demo_scene.h"

namespace bv::scenes {

std::vector<SceneEntry> BuildList() {
    return {
        {0, "demo", BuildDemoScene},
    };
}

}  // namespace bv::scenes
