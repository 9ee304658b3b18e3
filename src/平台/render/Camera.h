#pragma once
#include "平台/Component.h"
#include "平台/Object.h"

namespace 平台 {

// A perspective camera on a scene object. World convention: left-handed, y up, z forward, so the
// camera looks along its object's forward. The aspect ratio always follows the screen.
class Camera : public Behaviour<Camera> {
  public:
    struct Ray {
        Vec3 origin;
        Vec3 direction; // unit length
    };

    float field_of_view = 60.0f; // vertical, degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* main();

    float aspect() const;
    // World → view (position and rotation only: the object's scale does not distort the view).
    Mat4 view_matrix() const;
    // View → GL clip space; depth runs -1 (near) to 1 (far).
    Mat4 projection_matrix() const;
    Mat4 view_projection() const { return projection_matrix() * view_matrix(); }

    // The ray from the near plane through a screen point in pixels, origin at the bottom left.
    Ray screen_point_to_ray(Vec2 pixels) const;
    // x and y from 0 to 1 across the view from the bottom left, z the depth along the view
    // direction (negative behind the camera). Depth is not tested: a point behind the camera
    // projects mirrored. A point in the camera's own plane gives kOutOfView.
    Vec3 world_to_viewport(Vec3 world) const;
    // The same in pixels from the bottom left.
    Vec3 world_to_screen(Vec3 world) const;

    static constexpr Vec3 kOutOfView{-1.0f, -1.0f, 0.0f};
    static constexpr float kMinClipW = 1e-6f;
};

} // namespace 平台
