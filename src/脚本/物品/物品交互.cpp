#include "脚本/物品/物品交互.h"

#include "平台/Log.h"
#include "平台/physics/Collider.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"
#include "脚本/玩家/玩家交互.h"

namespace {
const char* const 背包已满 = "背包已满，无法添加物品！";
}

void 物品交互::on_start() {
    // A pickup placed straight into the scene gets its lifetime here; pooled ones got it on hand-out.
    if (!倒计时) 开始倒计时();
}

void 物品交互::对象激活时() {
    开始倒计时();
}

void 物品交互::对象回收时() {
    if (倒计时) stop_routine(倒计时);
    倒计时 = 0;
}

void 物品交互::开始倒计时() {
    if (倒计时) stop_routine(倒计时);
    倒计时 = start_routine(回收物品倒计时());
}

平台::Routine 物品交互::回收物品倒计时() {
    co_await 平台::WaitGame(销毁时间);
    倒计时 = 0;
    auto* 池 = 对象池::单列.get();
    if (玩家已在区域内) {
        if (池) 池->回收按钮(生成的按钮.get());
        生成的按钮.reset();
    }
    玩家已在区域内 = false;
    if (池) 池->回收对象(&object());
}

void 物品交互::on_trigger_enter(平台::Collider& 其他) {
    auto& 来者 = 其他.object();
    if (来者.tag() != "玩家" || 玩家已在区域内) return;
    auto* 玩家 = 来者.get_component<玩家交互>();
    if (!玩家) {
        平台::Log::error("没有找到玩家");
        return;
    }
    if (玩家->物品显示的父物体) 玩家->物品显示的父物体->set_active(true);
    平台::Object* 格子 = 玩家->物品显示的父物体 ? 玩家->物品显示的父物体->find_child("背景/格子") : nullptr;
    平台::Log::info("没有找到玩家11");
    auto* 池 = 对象池::单列.get();
    auto* 按钮 = 池 ? 池->获取按钮(格子) : nullptr;
    生成的按钮 = 平台::Handle<平台::Button>(按钮);
    if (!按钮) {
        平台::Log::error("没有找到玩家");
        return;
    }
    玩家已在区域内 = true;
    if (auto* 图 = 按钮->object().get_component<平台::Image>()) 图->set_sprite(图标);
    if (auto* 名称对象 = 按钮->object().find_child("名称"))
        if (auto* 文本 = 名称对象->get_component<平台::Text>()) 文本->set_text(物品名称);
    按钮->remove_all_click_handlers();
    auto 自己 = self();
    auto 玩家句柄 = 平台::Handle<玩家交互>(玩家);
    const std::string 名称 = 物品名称;
    按钮->add_click_handler([自己, 玩家句柄, 名称] {
        if (auto* s = 自己.get()) s->注册物品(名称, s->生成的按钮.get(), 玩家句柄.get(), 1);
    });
}

void 物品交互::on_trigger_leave(平台::Collider& 其他) {
    if (其他.object().tag() != "玩家" || !生成的按钮 || !玩家已在区域内) return;
    if (auto* 池 = 对象池::单列.get()) 池->回收按钮(生成的按钮.get());
    玩家已在区域内 = false;
}

void 物品交互::注册物品(const std::string& 名称, 平台::Button* 物品, 玩家交互* 玩家, std::int32_t 数量) {
    if (!生成的按钮) {
        平台::Log::error("生成的按钮已失效。");
        return;
    }
    // No goods are lost to a full backpack: the pickup and its button stay, the player is told.
    if (玩家 && 玩家->背包 && !玩家->背包->能放入(名称, 数量)) {
        if (auto* 链接 = 数据链接::单列.get())
            链接->显示提示(背包已满);
        else
            平台::Log::warn(背包已满);
        return;
    }
    auto* 池 = 对象池::单列.get();
    if (池) {
        池->回收按钮(生成的按钮.get());
        池->回收对象(&object());
    }
    玩家已在区域内 = false;
    生成的按钮.reset();
    if (物品 && 物品->alive()) 物品->object().set_active(false);
    if (!玩家) {
        平台::Log::error("玩家对象已失效。");
        return;
    }
    if (!玩家->获得物品提示) {
        平台::Log::error("获得物品提示未赋值。");
        return;
    }
    if (池) {
        auto* 链接 = 数据链接::单列.get();
        平台::Object* 显示父级 = 链接 ? 链接->对象池的显示父级.get() : nullptr;
        if (auto* 文本 = 池->获取文本(显示父级)) 文本->set_text("获得 <color=red>" + 名称 + "</color> *1");
    }
    if (!玩家->背包) {
        平台::Log::error("背包未赋值。");
        return;
    }
    玩家->背包->添加物品(名称, 数量);
}
