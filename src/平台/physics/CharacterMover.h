#pragma once
#include <vector>

#include "平台/physics/Collider.h"

namespace 平台 {

// The player's capsule: collide-and-slide over convex sweeps, with skin, step-up and a slope limit.
// The capsule stands upright along world y whatever the object's rotation; centre is its offset
// from the object's position. It is a kinematic collider: queries see it, trigger volumes fire for
// it, and it passes through triggers.
class CharacterMover : public Behaviour<CharacterMover, Collider> {
  public:
    CharacterMover();

    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    float skin() const { return skin_; }
    void set_skin(float s) { skin_ = s < 0.0f ? 0.0f : s; }
    float step_offset() const { return step_offset_; }
    void set_step_offset(float s) { step_offset_ = s < 0.0f ? 0.0f : s; }
    float slope_limit() const { return slope_limit_; }
    void set_slope_limit(float degrees);

    // Moves by the displacement, stopped and slid by solid colliders.
    void move(Vec3 displacement);
    // The most recent move touched something below.
    bool grounded() const { return grounded_; }
    bool touched_sides() const { return sides_; }
    bool touched_above() const { return above_; }
    // How far the most recent move actually went.
    Vec3 last_motion() const { return last_motion_; }

    Bounds world_bounds() const override;
    Motion forced_motion() const override { return Motion::Kinematic; }
    bool may_be_dynamic() const override { return false; }

  protected:
    btCollisionShape* make_shape(Vec3 scale) override;
    void shape_pose(const Object& o, Vec3& position, Quat& rotation) const override;

  private:
    struct Sweep;
    Vec3 slide(Vec3 pos, Vec3 motion, bool horizontal, bool& stepped);
    bool try_step(Vec3 pos, Vec3 motion, Vec3& out, float& consumed);
    Vec3 depenetrate(Vec3 pos);
    bool sweep(Vec3 from, Vec3 to, Sweep& hit) const;
    void note_contact(Vec3 normal);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skin_ = 0.08f;
    float step_offset_ = 0.3f;
    float slope_limit_ = 45.0f;
    bool grounded_ = false;
    bool sides_ = false;
    bool above_ = false;
    Vec3 last_motion_{0.0f};
    std::vector<const btCollisionObject*> ignore_; // own colliders, during a move
};

} // namespace 平台
