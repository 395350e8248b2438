#pragma once
// Conversions between the engine's math types and Bullet's, for the physics sources only.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/math/math.h"

namespace bv {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A NaN or an infinity handed to Bullet spreads through the body and everything it touches,
// so the physics sources refuse such values at the door.
inline bool AllFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool AllFinite(Quaternion q) {
    return AllFinite(Vector3{q.x, q.y, q.z}) && std::isfinite(q.w);
}

}  // namespace bv
