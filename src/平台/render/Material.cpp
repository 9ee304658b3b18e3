/*
 * Stores colours by property name, with white standing in for a missing one, and counts colour
 * writes.
 */
#include "平台/render/Material.h"

namespace 平台 {

std::shared_ptr<Material> Material::make(std::string name, glm::vec4 color) {
    auto m = std::make_shared<Material>(std::move(name));
    m->set_color(kMainColor, color);
    return m;
}

bool Material::has_color(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

glm::vec4 Material::get_color(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

namespace {
// One counter for all materials: a changed stamp says some colour was written, not which.
std::uint64_t g_color_stamp = 1;
}

std::uint64_t Material::color_stamp() {
    return g_color_stamp;
}

void Material::set_color(std::string_view property, glm::vec4 color) {
    // Counts every write, even one that stores the same colour again.
    ++g_color_stamp;
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), color);
    else
        it->second = color;
}

} // namespace 平台
