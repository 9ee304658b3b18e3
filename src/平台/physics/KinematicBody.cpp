/*
 * Queues the colliders in its object's tree for a rebuild when enabled or disabled, so that their
 * motion is decided anew.
 */
#include "平台/physics/KinematicBody.h"

#include "平台/physics/Physics.h"

namespace 平台 {

void KinematicBody::on_enable() {
    Physics::get().invalidate_tree(&object());
}

void KinematicBody::on_disable() {
    if (Physics* p = Physics::find()) p->invalidate_tree(&object());
}

} // namespace 平台
