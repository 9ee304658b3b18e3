#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace 平台 {

// Surface settings shared by every renderer that points at it: a name and colour properties by
// name, "_Color" being the main tint multiplied into the vertex colours.
class Material {
  public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}
    // A material with "_Color" set.
    static std::shared_ptr<Material> make(std::string name, glm::vec4 color = glm::vec4(1.0f));

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    bool has_color(std::string_view property) const;
    // Opaque white when the property is missing.
    glm::vec4 get_color(std::string_view property) const;
    void set_color(std::string_view property, glm::vec4 color);
    // "_Color", or white.
    glm::vec4 main_color() const { return get_color(kMainColor); }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return colors_; }

    static constexpr std::string_view kMainColor = "_Color";
    // Bumped by every colour write to any material: while it stands, every colour does.
    static std::uint64_t color_stamp();

  private:
    std::string name_ = "Default";
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace 平台
