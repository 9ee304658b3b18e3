#include "平台/render/SceneFingerprint.h"

#include <cstring>

#include "平台/Engine.h"
#include "平台/render/Camera.h"
#include "平台/render/Environment.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/render/Screen.h"
#include "平台/Time.h"

namespace 平台 {

namespace {
// A word-wise mix: the digest only has to tell "the same" from "changed", and it runs over every
// visible renderer each frame, so it takes eight bytes at a step.
struct Digest {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void word(std::uint64_t w) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            std::uint64_t w;
            std::memcpy(&w, b, 8);
            word(w);
        }
        if (n) {
            std::uint64_t w = 0;
            std::memcpy(&w, b, n);
            word(w ^ (static_cast<std::uint64_t>(n) << 56));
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
    d.add(env.moon_direction);
    d.add(env.moon_radiance);
    d.add(env.night);
    d.add(env.eye_fill);
    const Camera* cam = drawing_camera();
    d.add(cam ? cam->id() : 0);
    if (cam) {
        d.add(cam->view_projection());
        d.add(cam->object().position());
        // The point lights the frame would use, as the renderer picks them (a flickering fire
        // changes the picture while game time runs, and only then).
        Environment lit = env;
        lit.gather_points(cam->view_projection(), cam->object().position(), Time::time());
        d.add(lit.point_count);
        for (int i = 0; i < lit.point_count; ++i)
            d.add(lit.points[static_cast<std::size_t>(i)]);
    }
    const auto& renderers = Renderer::visible_set();
    d.add(renderers.size());
    // The set with its meshes, materials and colours is digested again only after one of them
    // changed: a standing scene has thousands of renderers, and this runs every frame.
    static std::uint64_t last_look = 0, last_colors = 0, last_set_digest = 0;
    if (Renderer::look_stamp() != last_look || Material::color_stamp() != last_colors) {
        Digest set;
        for (Renderer* r : renderers) {
            set.add(r);
            set.add(r->id()); // ids are never reused, so a new renderer at an old address still counts
            set.add(r->mesh().get());
            const Material* m = r->shared_material().get();
            set.add(m);
            set.add(m ? m->main_color() : Vec4(0.0f));
            set.add(r->casts_shadows());
            set.add(r->opacity());
        }
        last_look = Renderer::look_stamp();
        last_colors = Material::color_stamp();
        last_set_digest = set.h;
    }
    Digest set;
    set.h = last_set_digest;
    d.add(set.h);
    // The placements themselves, not their versions: a follow or a pose written again with the same
    // values bumps the version but draws the same. Reading every world matrix walks every parent
    // chain, so while nothing outside the UI has moved (the world stamp stands) over the same
    // renderers, none of them under a UI rectangle, the last placements' digest stands too: a paused
    // screen, even with a line of text sliding on it, then costs next to nothing.
    static std::uint64_t last_stamp = 0;
    static std::uint64_t last_set = 0;
    static std::uint64_t last_placements = 0;
    static bool last_under_ui = true;
    if (Object::world_placement_stamp() != last_stamp || set.h != last_set || last_under_ui) {
        Digest placements;
        bool under_ui = false;
        for (Renderer* r : renderers) {
            placements.add(r->world_matrix());
            under_ui = under_ui || r->object().under_screen_placement();
        }
        last_stamp = Object::world_placement_stamp();
        last_set = set.h;
        last_placements = placements.h;
        last_under_ui = under_ui;
    }
    d.add(last_placements);
    return d.h;
}

} // namespace 平台
