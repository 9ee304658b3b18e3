/*
 * Converts between world space and the screen, using the object's pose and the current screen
 * size. World points go through the view and projection matrices to viewport and then pixel
 * coordinates; rays are built directly from the field of view, without inverting a matrix.
 */
#include "平台/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "平台/Engine.h"
#include "平台/render/Screen.h"

namespace 平台 {

Camera* Camera::main() {
    for (Object* o : Engine::get().find_all_by_tag("MainCamera")) {
        if (!o->active_in_hierarchy()) continue;
        for (Camera* c : o->get_components<Camera>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

float Camera::aspect() const {
    return Screen::aspect();
}

Mat4 Camera::view_matrix() const {
    const Object& o = object();
    Mat4 world = glm::translate(Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projection_matrix() const {
    float n = near_plane > 1e-4f ? near_plane : 1e-4f;
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.301.
    float f = far_plane > n + 1e-3f ? far_plane : n + 1e-3f;
    float fov = field_of_view < 1.0f ? 1.0f : (field_of_view > 179.0f ? 179.0f : field_of_view);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

Camera::Ray Camera::screen_point_to_ray(Vec2 pixels) const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    // Maps pixels to -1..1: x 600 on a width of 800 gives 0.5.
    float nx = pixels.x / w * 2.0f - 1.0f;
    float ny = pixels.y / h * 2.0f - 1.0f;
    float t = std::tan(glm::radians(field_of_view) * 0.5f);
    Vec3 view_dir(nx * t * aspect(), ny * t, 1.0f);
    const Object& o = object();
    Quat r = o.rotation();
    Ray ray;
    // view_dir still has z = 1 here, so scaling it by near_plane lands exactly on the near plane;
    // normalizing first would pull off-centre origins closer.
    ray.origin = o.position() + r * (view_dir * near_plane);
    ray.direction = glm::normalize(r * view_dir);
    return ray;
}

Vec3 Camera::world_to_viewport(Vec3 world) const {
    Vec4 clip = view_projection() * Vec4(world, 1.0f);
    // Guards the division by clip.w below.
    if (std::fabs(clip.w) < kMinClipW) return kOutOfView;
    Vec2 v = Vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f;
    // For this projection clip.w is the view-space depth.
    return Vec3(v, clip.w);
}

Vec3 Camera::world_to_screen(Vec3 world) const {
    Vec3 v = world_to_viewport(world);
    return Vec3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z);
}

} // namespace 平台
