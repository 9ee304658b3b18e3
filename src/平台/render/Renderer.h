#pragma once
#include <string_view>
#include <vector>

#include "平台/Component.h"
#include "平台/render/Material.h"
#include "平台/render/MeshData.h"

namespace 平台 {

// Draws a mesh asset with a material at its object's placement. Renderers made from one template
// share the template's material (so the renderer can instance them together) until the first
// colour write, which gives that renderer a copy of its own.
class Renderer : public Behaviour<Renderer> {
  public:
    Renderer();
    Renderer(MeshPtr mesh, MaterialPtr material);
    Renderer(const Renderer& other);
    ~Renderer() override;

    const MeshPtr& mesh() const { return mesh_; }
    void set_mesh(MeshPtr mesh);

    const Material& material() const { return *material_; }
    const MaterialPtr& shared_material() const { return material_; }
    // Shares the given material again (none gives a fresh default white material).
    void set_shared_material(MaterialPtr material);
    const std::string& material_name() const { return material_->name(); }
    bool owns_material() const { return owns_material_; }

    bool has_color(std::string_view property = Material::kMainColor) const {
        return material_->has_color(property);
    }
    Vec4 get_color(std::string_view property = Material::kMainColor) const {
        return material_->get_color(property);
    }
    // The first write copies the material for this renderer alone.
    void set_color(std::string_view property, Vec4 color);
    void set_color(Vec4 color) { set_color(Material::kMainColor, color); }

    // A see-through share on top of the material (1 opaque, 0 gone), for this renderer alone and
    // without copying the material: what stands in front of the camera's subject fades this way.
    // The shadow it casts stays.
    float opacity() const { return opacity_; }
    void set_opacity(float opacity);

    bool casts_shadows() const { return casts_shadows_; }
    void set_casts_shadows(bool on);

    // Renderers on active objects with the component enabled, in no particular order.
    static const std::vector<Renderer*>& visible_set();
    // Bumped whenever the visible set or a renderer's mesh, material or shadow switch changed
    // (placements and material colours are stamped on their own): while it stands, so do they.
    static std::uint64_t look_stamp();

    void on_enable() override;
    void on_disable() override;
    // A destroyed renderer stays readable for a while, but its mesh is never drawn again: let it go
    // at once, so a scene change does not hold two worlds' meshes (the terrain alone is ~10 MB).
    void release_references() override { mesh_.reset(); }

    // World placement, recomputed only when the object (or an ancestor) moved.
    const Mat4& world_matrix();

  private:
    void enlist();
    void delist();

    MeshPtr mesh_;
    MaterialPtr material_;
    bool owns_material_ = false;
    bool casts_shadows_ = true;
    float opacity_ = 1.0f;
    std::ptrdiff_t slot_ = -1;
    std::uint64_t cached_version_ = 0;
    Mat4 cached_world_{1.0f};
};

} // namespace 平台
