#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "平台/internal/gl/GlApi.h"
#include <glm/glm.hpp>

#include "平台/internal/gl/GlProgram.h"
#include "平台/render/Environment.h"
#include "平台/render/MeshData.h"

namespace 平台 {

class Camera;
class Light;
class Material;
class Renderer;

// The 3D pass: every enabled renderer on an active object, drawn from the main camera. Meshes
// are uploaded once; draws are grouped by mesh and material and instanced; objects outside the
// view or beyond the fog's end are culled, and a mesh's cheaper levels stand in from their
// distances on; the sun casts a shadow map over the area in front of the camera, drawn from the
// renderers inside the light's box only.
class SceneRenderer {
  public:
    struct Stats {
        int renderers = 0;      // candidates this frame
        int drawn = 0;          // instances after culling
        int draw_calls = 0;     // main-pass draws
        int shadowed_draws = 0; // of them, draws with the shadow-map lookup
        int shadow_casters = 0; // instances drawn into the shadow map
        int meshes = 0;         // meshes on the GPU
        int fogged = 0;         // renderers culled beyond the fog's end
        int far_levels = 0;     // drawn instances that used a cheaper level
        long triangles = 0;     // main pass
        long shadow_triangles = 0;
        bool shadow_redrawn = false; // false: the casters and the box stood still, the map was kept
        int point_lights = 0;        // point lights that lit this frame
        int point_lit_draws = 0;     // main-pass draws that one of them reached
        bool sky_drawn = false;      // the stars and the moon
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context; false after an error line when the shaders do not build.
    bool init();
    // Draws into the bound framebuffer of the given size (clears it with the sky first).
    void render(int width, int height);
    const Stats& stats() const { return stats_; }
    const Environment& environment() const { return env_; }

    // Shadows reach this far from the camera.
    float shadow_distance = 40.0f;
    int shadow_map_size = 1024;
    // Distances are multiplied by this to pick a mesh's level: a world drawn at half the window's
    // pixels shows a cheaper level's error at half the size, so the levels may start at half the
    // distance (2 there; 1 at full scale).
    float level_distance_factor = 1.0f;
    // A smaller map for a smaller budget (the world drawn below full scale): the map is made again
    // at that size and drawn afresh. No-op before init or at the size in use.
    void set_shadow_map_size(int size);

    // The sun's view and box around focus, half wide on each side, as one matrix. The box moves in
    // whole shadow-map texels, so a still object keeps the same texels while the camera moves and
    // shadow edges do not crawl.
    static glm::mat4 fit_shadow(glm::vec3 sun_direction, glm::vec3 focus, float half, int map_size);

    // A plane of a clip volume, pointing inwards.
    struct Plane {
        glm::vec3 n;
        float d;
    };

  private:
    // The framebuffer the frame goes to.
    struct Target {
        GLuint framebuffer = 0;
        int width = 0, height = 0;
    };
    // What one frame is seen from: the camera's volume and the sun's box.
    struct View {
        glm::mat4 vp{1.0f};
        Plane planes[6];
        glm::vec3 eye{0.0f};
        bool shadows = false;
        glm::mat4 light_vp{1.0f};
        Plane light_planes[6];
        float fog_end = 0.0f;
    };
    // The state the main pass last set, so a draw changes only what differs.
    struct MainPassState {
        const GlProgram* program = nullptr;
        int cull = -1; // unknown
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei index_count = 0;
        std::weak_ptr<const MeshData> source;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        bool double_sided = false;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
    };
    struct Group {
        GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        bool transparent = false;
        std::vector<Instance> main, shadow;
        std::size_t main_offset = 0, shadow_offset = 0; // in instances, in the shared buffer
        float nearest = 0.0f;     // from the camera to the nearest drawn instance's bounding sphere
        bool shadowed = false;    // a drawn instance reaches into the sun's box
        std::uint32_t lights = 0; // the frame's point lights (bits) that reach a drawn instance
    };
    // A faded renderer draws in a group of its own beside the opaque ones of its mesh and material.
    struct GroupKey {
        const void* mesh;
        const void* material;
        bool faded = false;
        bool operator==(const GroupKey& o) const {
            return mesh == o.mesh && material == o.material && faded == o.faded;
        }
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& k) const {
            return (std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material)) +
                   (k.faded ? 1u : 0u);
        }
    };

    // The steps of render().
    void clear_target(const Target& out) const;
    static Camera* find_camera();
    View make_view(const Camera& cam, const Light* sun_light);
    void collect(const View& view);
    void collect_renderer(Renderer& r, const View& view);
    void sort_groups(glm::vec3 eye);
    void upload_instances();
    void shadow_pass(const View& view);
    void main_pass(const View& view, int height);
    void set_main_uniforms(const View& view, bool shadow_map);
    void draw_group(const Group& g, bool shadow_map, MainPassState& state);
    // A group is lit only by the point lights that reach one of its drawn instances, so the far
    // terrain and the far trees skip the loop.
    std::uint32_t lights_reaching(glm::vec3 centre, float radius) const;
    Group& group_for(GpuMesh* mesh, const Material* material, bool faded);

    GpuMesh* upload(const MeshPtr& mesh);
    void release_unused();
    void bind_instances(std::size_t offset) const;
    glm::mat4 shadow_matrix(const Camera& cam) const;
    void draw_shadows(const glm::mat4& light_vp);
    void build_sky();
    // Hands the bound program the point lights of the mask, unless it has them already.
    void use_point_lights(const GlProgram& program, std::uint32_t mask);
    void draw_sky(const glm::mat4& vp, glm::vec3 eye, int height);
    // A digest of what the shadow map would show: the sun's box and every caster's mesh and placement.
    std::uint64_t shadow_print(const glm::mat4& light_vp) const;

    GlProgram lit_, unshadowed_, lit_plain_, unshadowed_plain_, depth_, sky_;
    static constexpr int kStarCount = 420;
    GLuint sky_vao_ = 0, sky_vbo_ = 0, moon_vao_ = 0;
    float max_point_size_ = 1.0f;
    std::uint32_t lit_lights_ = ~0u, unshadowed_lights_ = ~0u; // the masks each program holds
    GLuint instance_vbo_ = 0;
    std::size_t instance_capacity_ = 0;
    GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
    bool ready_ = false;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<GroupKey, Group, GroupKeyHash> groups_;
    std::vector<Group*> opaque_, transparent_; // this frame's draw order
    std::vector<Instance> staging_;
    Environment env_;
    Stats stats_;
    std::uint64_t frames_ = 0;
    std::uint64_t shadow_print_ = 0; // of the map in shadow_tex_, 0 when none is drawn
};

} // namespace 平台
