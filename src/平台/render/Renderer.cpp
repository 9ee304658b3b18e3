/*
 * Keeps each renderer's mesh, material and look, and a shared list of the renderers now enabled.
 * Each listed one remembers its index in slot_, so it can leave without a search, at the price of
 * the list's order. Changes to the list, mesh, material pointer, shadows or opacity raise one
 * common stamp, so an unchanged stamp means none of these has moved.
 */
#include "平台/render/Renderer.h"

namespace 平台 {

namespace {
std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> list;
    return list;
}
std::uint64_t g_look_stamp = 1;
} // namespace

Renderer::Renderer() : material_(Material::make("Default")) {}

Renderer::Renderer(MeshPtr mesh, MaterialPtr material)
    : mesh_(std::move(mesh)), material_(std::move(material)) {
    if (!material_) material_ = Material::make("Default");
}

Renderer::Renderer(const Renderer& other)
    : Behaviour(other), mesh_(other.mesh_), material_(other.material_), casts_shadows_(other.casts_shadows_) {
}

Renderer::~Renderer() {
    // Destroyed while still listed, it would leave a dangling pointer in the registry; if it has
    // already left, this does nothing.
    delist();
}

void Renderer::set_mesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    ++g_look_stamp;
}

void Renderer::set_casts_shadows(bool on) {
    if (on != casts_shadows_) ++g_look_stamp;
    casts_shadows_ = on;
}

void Renderer::set_opacity(float opacity) {
    opacity = opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f; // NaN reads as gone
    if (opacity == opacity_) return;
    opacity_ = opacity;
    ++g_look_stamp;
}

void Renderer::set_shared_material(MaterialPtr material) {
    material_ = material ? std::move(material) : Material::make("Default");
    owns_material_ = false;
    ++g_look_stamp;
}

void Renderer::set_color(std::string_view property, Vec4 color) {
    if (!owns_material_) {
        // The first write copies the material, so others sharing it keep their colour; later
        // writes reuse that copy.
        material_ = std::make_shared<Material>(*material_);
        owns_material_ = true;
        ++g_look_stamp;
    }
    material_->set_color(property, color);
}

const std::vector<Renderer*>& Renderer::visible_set() {
    return registry();
}

std::uint64_t Renderer::look_stamp() {
    return g_look_stamp;
}

void Renderer::on_enable() {
    enlist();
}
void Renderer::on_disable() {
    delist();
}

void Renderer::enlist() {
    if (slot_ >= 0) return;
    slot_ = static_cast<std::ptrdiff_t>(registry().size());
    registry().push_back(this);
    ++g_look_stamp;
}

void Renderer::delist() {
    if (slot_ < 0) return;
    auto& reg = registry();
    std::size_t i = static_cast<std::size_t>(slot_);
    std::size_t last = reg.size() - 1;
    if (i != last) {
        // The last entry fills the gap and must learn its new index: removing slot 1 of 4 moves
        // the entry at 3 to 1.
        reg[i] = reg[last];
        reg[i]->slot_ = static_cast<std::ptrdiff_t>(i);
    }
    reg.pop_back();
    slot_ = -1;
    ++g_look_stamp;
}

const Mat4& Renderer::world_matrix() {
    const Object& o = object();
    std::uint64_t v = o.placement_version();
    // The matrix is fetched again only when the object's placement version differs from the cached
    // one.
    if (v != cached_version_) {
        cached_world_ = o.world_matrix();
        cached_version_ = v;
    }
    return cached_world_;
}

} // namespace 平台
