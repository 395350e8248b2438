/*
 * Gives each layer above 0 the name it is looked up by. A repeated call passes the same number and
 * name pairs, so nothing new is registered.
 */
#include "state/layers.h"

#include <string>

#include "platform/core/game_object.h"

namespace bv::layers {

void RegisterNames() {
    GameObject::SetLayerName(kSky, std::string(kSkyName));
    GameObject::SetLayerName(kDetails, std::string(kDetailsName));
    GameObject::SetLayerName(kProps, std::string(kPropsName));
    GameObject::SetLayerName(kEffects, std::string(kEffectsName));
    GameObject::SetLayerName(kZones, std::string(kZonesName));
    GameObject::SetLayerName(kSensor, std::string(kSensorName));
}

}  // namespace bv::layers
