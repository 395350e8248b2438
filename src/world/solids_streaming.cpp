#include "world/solids_streaming.h"

#include <cmath>

#include "platform/render/camera.h"

namespace bv {

void SolidsStreaming::Start() { LateUpdate(); }

void SolidsStreaming::LateUpdate() {
    Camera* cam = Camera::Main();
    if (!cam) {
        Show(-100, -100);
        return;
    }
    // The two blocks on each axis nearest the camera: the solids then reach at least half a
    // block (400 m) past the aircraft on every side, beyond any ray or turn it makes.
    Vector3 p = cam->GetTransform().Position();
    auto lower = [&](float c) {
        return static_cast<int>(std::floor((c + worldHalfExtent) / blockSize - 0.5f));
    };
    Show(lower(p.x), lower(p.z));
}

void SolidsStreaming::Show(int lowI, int lowJ) {
    if (lowI == shownI_ && lowJ == shownJ_) return;
    shownI_ = lowI;
    shownJ_ = lowJ;
    const bool all = lowI < -1;
    for (int j = 0; j < blocksPerSide; ++j) {
        for (int i = 0; i < blocksPerSide; ++i) {
            GameObject* h = blocks[static_cast<size_t>(j * blocksPerSide + i)].Get();
            if (!h) continue;
            bool near = all || ((i == lowI || i == lowI + 1) && (j == lowJ || j == lowJ + 1));
            if (h->ActiveSelf() != near) h->SetActive(near);
        }
    }
}

}  // namespace bv
