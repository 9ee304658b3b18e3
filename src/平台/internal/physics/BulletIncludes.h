/*
 * Includes Bullet with selected warnings off between the push and the pop, then converts vectors,
 * rotations and poses between the engine's types and Bullet's, component by component, without
 * changing units or axes.
 */
#pragma once
// Bullet's headers are not warning-clean under our flags; keep their noise out of our builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wreorder"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#pragma GCC diagnostic pop

#include "平台/Object.h"

namespace 平台::bt {

inline btVector3 vec(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 vec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
// Bullet's constructor takes w last.
inline btQuaternion quat(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat quat(const btQuaternion& q) {
    // Here w goes first, the reverse of Bullet's order; passing x first would compile but give a
    // different rotation.
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(Vec3 p, Quat q) {
    // Rotation comes before position in btTransform, and no scale is carried.
    return btTransform(quat(q), vec(p));
}

} // namespace 平台::bt
