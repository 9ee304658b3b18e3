#include "内容/游戏场景构建.h"
#include "内容/画布缩放.h"
#include "内容/界面工具.h"

#include <string>

#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/ui/Button.h"
#include "平台/ui/GridLayoutGroup.h"
#include "平台/ui/Sprite.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/商店/商店脚本.h"

namespace 内容 {
namespace {

using glm::vec2;
using glm::vec4;
using 平台::Object;
using 界面::区域;

const vec4 k底色{0.10f, 0.12f, 0.10f, 1.0f};
const vec4 k格色{0.22f, 0.26f, 0.20f, 1.0f};
const vec4 k条目色{0.30f, 0.34f, 0.27f, 1.0f};
const 界面::按钮样式 k购买样式{{0.28f, 0.46f, 0.24f, 1.0f}, 26, vec4(1.0f), "文本"};
const 界面::按钮样式 k关闭样式{{0.55f, 0.22f, 0.18f, 1.0f}, 26, vec4(1.0f), "文本"};

// The goods, in display order.
const char* const k商品[] = {"普通药水", "玉米种子", "树苗", "石头种子", "火把", "普通宝箱", "金丹"};

// A goods entry's size: the picture, the name and the price under it.
const vec2 k条目大小{110, 132};

// One goods entry: a cell with the icon at its top, then the name and the price on dark strips
// along its bottom edge, under the picture rather than over it. The goods have no count.
平台::Button* 商店条目模板() {
    static 平台::Handle<平台::Button> 已有;
    if (已有) return 已有.get();
    auto* 条目 = 界面::模板区域("商店物品按钮", nullptr, vec2(0.5f), vec2(0.5f), {}, k条目大小);
    界面::图片(条目, k条目色);
    auto* 按钮 = 条目->add_component<平台::Button>();
    界面::图片(界面::模板区域("图标", 条目, {0.5f, 1}, {0.5f, 1}, {0, -4}, {72, 72}, {0.5f, 1.0f}),
               vec4(1.0f))
        ->set_pointer_target(false);
    auto* 名称 = 界面::模板区域("名称", 条目, {0, 0}, {1, 0}, {0, 26}, {0, 26}, {0.5f, 0.0f});
    界面::图片(名称, {0.0f, 0.0f, 0.0f, 0.6f})->set_pointer_target(false);
    界面::文字(名称, "", 18);
    auto* 价格 = 界面::模板区域("价格", 条目, {0, 0}, {1, 0}, {0, 0}, {0, 26}, {0.5f, 0.0f});
    界面::图片(价格, {0.0f, 0.0f, 0.0f, 0.8f})->set_pointer_target(false);
    界面::文字(价格, "", 17, 平台::TextAlign::MiddleCenter, {1.0f, 0.85f, 0.3f, 1.0f});
    已有 = 平台::Handle<平台::Button>(按钮);
    return 按钮;
}

平台::Button* 按钮(const char* 名称, Object* 父级, vec2 锚点, vec2 位置, vec2 大小, const char* 标签,
                   const 界面::按钮样式& 样式) {
    return 界面::按钮(区域(名称, 父级, 锚点, 锚点, 位置, 大小), 标签, 样式);
}

} // namespace

// The shop panel "商店背景", built active: its manager lists the goods on start and hides it. It
// draws above the cooking panel and under the points panel, the toasts and the tip box.
void 构建商店(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    if (!画布) return;
    const 摆放 宽 = 面板(0.5f, 0, {980, 576}), 窄 = 面板(0.5f, 0, {680, 680});
    auto* 面板 = 区域("商店背景", 画布, 宽.锚点最小, 宽.锚点最大, 宽.位置, 宽.大小);
    界面::图片(面板, k底色);
    界面::文字(区域("标题", 面板, {0.5f, 1}, {0.5f, 1}, {0, -34}, {200, 50}), "商店", 34);
    // What the player holds, left of the title: the goods' prices read against it.
    auto* 货币 = 界面::文字(区域("货币文本", 面板, {0, 1}, {0, 1}, {20, -34}, {220, 40}, {0.0f, 0.5f}), "",
                            26, 平台::TextAlign::MiddleLeft, {1.0f, 0.85f, 0.3f, 1.0f});

    auto* 列表 = 区域("物品列表", 面板, {0, 0}, {0, 1}, {30, -10}, {500, -140}, {0.0f, 0.5f});
    界面::图片(列表, {0.0f, 0.0f, 0.0f, 0.3f});
    auto* 内容 = 区域("内容", 列表, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
    auto* 网格 = 内容->add_component<平台::GridLayoutGroup>();
    网格->set_cell_size(k条目大小);
    网格->set_spacing({12, 12});
    网格->set_fixed_columns(4);
    网格->set_padding({12, 12, 12, 12});
    网格->set_fit_height(true);

    auto* 详细 = 区域("详细", 面板, {1, 0}, {1, 1}, {-30, -10}, {400, -140}, {1.0f, 0.5f});
    界面::图片(详细, k格色);
    auto* 图标 = 界面::图片(区域("物品图标", 面板, {1, 1}, {1, 1}, {-230, -160}, {100, 100}), vec4(1.0f));
    图标->set_pointer_target(false);
    // Until a good is chosen the picture place is empty, not a white square.
    图标->set_sprite(平台::Sprite::solid("商店/未选图标", 1, 1, vec4(0.0f)));
    auto* 名称 = 界面::文字(区域("物品名称文本", 面板, {1, 1}, {1, 1}, {-230, -236}, {360, 40}), "", 28);
    auto* 描述 = 界面::文字(区域("物品描述文本", 面板, {1, 1}, {1, 1}, {-230, -320}, {360, 110}), "", 22,
                            平台::TextAlign::UpperLeft);
    auto* 价格 = 界面::文字(区域("物品需要价格", 面板, {1, 1}, {1, 1}, {-230, -400}, {360, 36}), "", 24);
    价格->set_color({1.0f, 0.85f, 0.3f, 1.0f});
    auto* 购买 = 按钮("购买按钮", 面板, {1, 0}, {-230, 110}, {180, 60}, "购买", k购买样式);
    auto* 关闭 = 按钮("关闭按钮", 面板, {1, 1}, {-60, -34}, {100, 48}, "关闭", k关闭样式);
    // A narrow screen stacks the goods (two rows) over their details, the price beside the buy
    // button, in a panel that fits the panel area of a near-square screen too.
    auto& 排版 = 排版器(画布);
    const vec2 右上{1, 1}, 下中{0.5f, 0.0f};
    排版.加(面板, 宽, 窄);
    排版.加(列表, {{0, 0}, {0, 1}, {30, -10}, {500, -140}, {0.0f, 0.5f}},
            {{0, 1}, {1, 1}, {0, -70}, {-40, 300}, {0.5f, 1.0f}});
    排版.加(详细, {{1, 0}, {1, 1}, {-30, -10}, {400, -140}, {1.0f, 0.5f}},
            {{0, 0}, {1, 0}, {0, 20}, {-40, 280}, {0.5f, 0.0f}});
    排版.加(&图标->object(), 定点(右上, {-230, -160}, {100, 100}), 定点(下中, {0, 255}, {70, 70}));
    排版.加(&名称->object(), 定点(右上, {-230, -236}, {360, 40}), 定点(下中, {0, 195}, {600, 36}));
    排版.加(&描述->object(), 定点(右上, {-230, -320}, {360, 110}), 定点(下中, {0, 135}, {600, 80}));
    排版.加(&价格->object(), 定点(右上, {-230, -400}, {360, 36}), 定点(下中, {-150, 60}, {300, 36}));
    排版.加(&购买->object(), 定点({1, 0}, {-230, 110}, {180, 60}), 定点(下中, {170, 60}, {180, 56}));

    auto* 店 = 面板->add_component<商店管理器>();
    for (const char* 商品 : k商品) {
        bool 找到 = false;
        for (const auto& 定义 : 物品目录::全部())
            if (定义 && 定义->名称 == 商品) {
                店->所有物品.push_back(定义);
                找到 = true;
                break;
            }
        if (!找到) 平台::Log::warn(std::string("商店的货物没有定义：") + 商品);
    }
    店->物品按钮预制体 = 平台::Handle<平台::Button>(商店条目模板());
    店->物品父级 = 平台::Handle<Object>(内容);
    店->物品名称文本 = 平台::Handle<平台::Text>(名称);
    店->物品描述文本 = 平台::Handle<平台::Text>(描述);
    店->物品需要价格 = 平台::Handle<平台::Text>(价格);
    店->物品图标 = 平台::Handle<平台::Image>(图标);
    店->购买按钮 = 平台::Handle<平台::Button>(购买);
    店->关闭按钮 = 平台::Handle<平台::Button>(关闭);
    店->货币文本 = 平台::Handle<平台::Text>(货币);

    if (auto* 加点面板 = 画布->find_child("属性加点面板")) 界面::放在下面(面板, 加点面板);
    if (auto* 界面组件 = 画布->get_component<游戏场景UI>()) 界面组件->商店背景 = 平台::Handle<Object>(面板);
}

} // namespace 内容
