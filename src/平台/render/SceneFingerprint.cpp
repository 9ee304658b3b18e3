#include "平台/render/SceneFingerprint.h"

#include <cstring>

#include "平台/Engine.h"
#include "平台/render/Camera.h"
#include "平台/render/Environment.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/render/Screen.h"

namespace 平台 {

namespace {
// FNV-1a over raw bytes: the digest only has to tell "the same" from "changed".
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T> void add(const T& v) { bytes(&v, sizeof v); }
};

// The camera the 3D pass picks: the main one, else the first enabled one.
Camera* drawing_camera() {
    if (Camera* c = Camera::main()) return c;
    for (Camera* c : Engine::get().find_components<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}
} // namespace

std::uint64_t scene_fingerprint() {
    Digest d;
    d.add(Screen::width());
    d.add(Screen::height());
    const Light* sun = Light::first();
    const Environment env = Environment::from(sun);
    d.add(env.sun_direction);
    d.add(env.sun_radiance);
    d.add(env.sky_color);
    d.add(env.ambient_sky);
    d.add(env.ambient_ground);
    d.add(env.fog_density);
    d.add(env.has_sun);
    d.add(sun ? sun->casts_shadows : false);
    const Camera* cam = drawing_camera();
    d.add(cam ? cam->id() : 0);
    if (cam) {
        d.add(cam->view_projection());
        d.add(cam->object().position());
    }
    const auto& renderers = Renderer::visible_set();
    d.add(renderers.size());
    for (const Renderer* r : renderers) {
        d.add(r);
        d.add(r->object().placement_version());
        d.add(r->mesh().get());
        const Material* m = r->shared_material().get();
        d.add(m);
        d.add(m ? m->main_color() : Vec4(0.0f));
        d.add(r->casts_shadows);
    }
    return d.h;
}

} // namespace 平台
