#include "内容/装备模板.h"

#include <glm/gtc/quaternion.hpp>

#include "内容/模型/模型工具.h"
#include "内容/模型/装备网格.h"
#include "平台/Engine.h"
#include "平台/Resources.h"
#include "平台/render/PointLight.h"

namespace 内容 {
namespace {

平台::Quat 角度(float x, float y, float z) {
    return 平台::Quat(glm::radians(glm::vec3(x, y, z)));
}

void 模板(const char* 名称, 平台::Vec3 位置, 平台::Quat 旋转) {
    // Templates live as long as the engine: a scene built again on every entry makes them once.
    if (平台::Resources::load(std::string("装备/") + 名称)) return;
    // Equipment carries no collider and no scripts: a placement and its model.
    auto* 对象 = 平台::engine().create_template(名称);
    if (auto 放置 = 模型::装备放置方式(名称)) {
        位置 = 放置->位置;
        旋转 = 角度(放置->欧拉.x, 放置->欧拉.y, 放置->欧拉.z);
    }
    对象->set_local_position(位置);
    对象->set_local_rotation(旋转);
    const bool 暗黑 = std::string_view(名称) == "暗黑之刃";
    模型::添加部件(对象, "模型", 模型::装备网格(名称), {}, {}, 暗黑 ? 模型::暗黑之刃材质() : nullptr);
    // A torch in the hand lights around its bearer for as long as it is worn: the model goes when
    // it burns out, and its light with it.
    if (std::string_view(名称) == "火把") {
        auto* 火光 = 平台::engine().create_template("火光", 对象);
        火光->set_local_position({0.0f, 0.5f, 0.0f});
        auto* l = 火光->add_component<平台::PointLight>();
        l->color = {1.0f, 0.7f, 0.3f, 1.0f};
        l->intensity = 1.2f;
        l->range = 10.0f;
        l->flicker = 0.2f;
    }
    平台::Resources::register_template(std::string("装备/") + 名称, 对象);
}

} // namespace

void 注册装备模板() {
    // Local placement under the character's slot positions (weapon in the right hand, helmet on the
    // head, armour on the chest beside the body's own first child).
    模板("木刀", {0.0f, 0.0f, 0.05f}, 角度(0, 0, 90));
    模板("暗黑之刃", {0.0f, 0.0f, 0.05f}, 角度(0, 0, 90));
    模板("火把", {0.0f, 0.05f, 0.05f}, 角度(-90, 0, 0));
    模板("木盔", {0.0f, 0.14f, 0.0f}, 角度(0, 0, 0));
    模板("木甲", {0.0f, 0.0f, 0.0f}, 角度(0, 0, 0));
}

} // namespace 内容
