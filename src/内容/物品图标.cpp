#include "内容/物品图标.h"

#include "内容/物品目录.h"
#include "平台/Resources.h"
#include "背包脚本/物品数据.h"

namespace 内容 {
namespace {

glm::vec4 类型颜色(物品类型 类型) {
    glm::vec4 颜色{0.7f, 0.7f, 0.7f, 1.0f};
    switch (类型) {
    case 物品类型::消耗品:
        颜色 = {0.85f, 0.45f, 0.35f, 1.0f};
        break;
    case 物品类型::装备:
        颜色 = {0.55f, 0.65f, 0.85f, 1.0f};
        break;
    case 物品类型::资源:
        颜色 = {0.60f, 0.48f, 0.30f, 1.0f};
        break;
    case 物品类型::杂项:
        颜色 = {0.85f, 0.75f, 0.35f, 1.0f};
        break;
    case 物品类型::火把:
        颜色 = {0.95f, 0.60f, 0.20f, 1.0f};
        break;
    case 物品类型::宝箱:
        颜色 = {0.75f, 0.55f, 0.20f, 1.0f};
        break;
    case 物品类型::建筑物:
        颜色 = {0.50f, 0.40f, 0.30f, 1.0f};
        break;
    case 物品类型::货币:
        颜色 = {0.95f, 0.85f, 0.25f, 1.0f};
        break;
    case 物品类型::可种植:
        颜色 = {0.40f, 0.75f, 0.35f, 1.0f};
        break;
    }
    return 颜色;
}

} // namespace

平台::SpritePtr 物品图标(const std::string& 图标名) {
    if (auto 已有 = 平台::Resources::load_sprite(图标名)) return 已有;
    物品类型 类型 = 物品类型::杂项;
    bool 找到 = false;
    for (const auto& 定义 : 物品目录::全部())
        if (定义 && 定义->图标 == 图标名) {
            类型 = 定义->类型;
            找到 = true;
            break;
        }
    auto 图像 =
        平台::Sprite::solid(图标名, 16, 16, 找到 ? 类型颜色(类型) : glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    平台::Resources::register_sprite(图标名, 图像);
    return 图像;
}

void 注册物品图标() {
    for (const auto& 定义 : 物品目录::全部())
        if (定义 && !定义->图标.empty()) 物品图标(定义->图标);
}

} // namespace 内容
