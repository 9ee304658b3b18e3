#include "脚本/UI/游戏场景UI.h"

#include <algorithm>
#include <cmath>

#include "全局UI音效管理.h"
#include "小提示.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/ui/Text.h"
#include "更新属性.h"
#include "背包脚本/背包UI.h"
#include "脚本/加载管理.h"
#include "脚本/存储/数据链接.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace {

void 设置显示(const 平台::Handle<平台::Button>& 按钮, bool 显示) {
    if (按钮) 按钮->object().set_active(显示);
}
void 设置显示(const 平台::Handle<平台::Object>& 对象, bool 显示) {
    if (对象) 对象->set_active(显示);
}

平台::Button* 子级按钮(平台::Object& 父级, const char* 路径) {
    auto* 对象 = 父级.find_child(路径);
    auto* 按钮 = 对象 ? 对象->get_component<平台::Button>() : nullptr;
    if (!按钮) 平台::Log::warn(std::string("游戏场景UI 找不到按钮：") + 父级.name() + "/" + 路径);
    return 按钮;
}

} // namespace

float 游戏场景UI::填充比例(float 值, float 最大值) {
    if (!(最大值 > 0.0f)) return 0.0f;
    const float 比例 = 值 / 最大值;
    return std::isfinite(比例) ? std::clamp(比例, 0.0f, 1.0f) : 0.0f;
}

std::string 游戏场景UI::数值文本(float 值, float 最大值) {
    auto 整 = [](float v) {
        if (!std::isfinite(v) || v <= 0.0f) return 0LL;
        return static_cast<long long>(std::ceil(std::min(v, 1e9f) - 1e-4f));
    };
    return std::to_string(整(值)) + "/" + std::to_string(整(最大值));
}

std::string 游戏场景UI::倒计时文本(float 剩余秒数) {
    // Truncated toward zero; while the menu loads the count may run past 0, which still reads 0.
    // Two lines: the countdown, then the way back by the button.
    const int 秒 = std::max(0, static_cast<int>(剩余秒数));
    return std::to_string(秒) + "秒将回到主界面了哦\n你也可以点击按钮返回";
}

平台::Object* 游戏场景UI::背包的子级() const {
    return 背包 ? 背包->find_child("背包的子级") : nullptr;
}

玩家属性* 游戏场景UI::玩家属性对象() {
    // The player's attributes as the hub's attribute panel holds them; should the panel have none
    // (no player when it looked, or the character replaced since), the player is found by its tag.
    if (auto* 链接 = 数据链接::单列.get())
        if (auto* 面板 = 链接->更新属性.get())
            if (auto* 属性 = 面板->属性.get()) return 属性;
    if (!玩家) {
        if (auto* 对象 = 平台::engine().find_by_tag("玩家"))
            玩家 = 平台::Handle<::玩家属性>(对象->get_component<::玩家属性>());
    }
    return 玩家.get();
}

void 游戏场景UI::on_start() {
    if (游戏结束界面) {
        if (auto* 按钮 = 子级按钮(*游戏结束界面, "按钮")) 结束按钮 = 平台::Handle<平台::Button>(按钮);
    }
    if (auto* 面板 = 更新属性::单列.get())
        面板->玩家属性赋值();
    else
        平台::Log::warn("游戏场景UI 没有找到属性面板");
    if (!玩家属性对象()) 平台::Log::warn("游戏场景UI 没有找到玩家");

    auto 自身 = self();
    if (返回菜单按钮)
        返回菜单按钮->add_click_handler([自身] {
            if (自身) 自身->返回菜单提示();
        });
    if (结束按钮)
        结束按钮->add_click_handler([自身] {
            if (自身) 自身->确认返回菜单();
        });
    if (打开背包按钮)
        打开背包按钮->add_click_handler([自身] {
            if (自身) 自身->打开背包();
        });
    if (关闭工作台按钮)
        关闭工作台按钮->add_click_handler([自身] {
            if (自身) 自身->关闭工作台();
        });
    if (打开商店按钮) {
        打开商店按钮->remove_all_click_handlers();
        打开商店按钮->add_click_handler([自身] {
            if (自身) 自身->打开商店();
        });
    }
    if (关闭背包按钮)
        关闭背包按钮->add_click_handler([自身] {
            if (自身) 自身->关闭背包();
        });

    设置显示(关闭背包按钮, true);
    设置显示(游戏结束界面, false);
    if (auto* 子级 = 背包的子级()) 子级->set_active(false);
}

void 游戏场景UI::更新玩家属性UI() {
    auto* 属性 = 玩家属性对象();
    if (!属性) return;
    if (血量图片) 血量图片->set_fill_amount(填充比例(属性->生命值, 属性->最大生命));
    if (饥饿图片) 饥饿图片->set_fill_amount(填充比例(属性->饥饿值, 属性->最大饥饿值));
    if (血量文本) 血量文本->set_text(数值文本(属性->生命值, 属性->最大生命));
    if (饥饿文本) 饥饿文本->set_text(数值文本(属性->饥饿值, 属性->最大饥饿值));
    // Low hunger: the bar pulses (in real time, so it pulses behind a paused panel too) and the
    // warning shows.
    const bool 饿 = 属性->最大饥饿值 > 0.0f && 属性->饥饿值 < k饥饿警告比例 * 属性->最大饥饿值;
    设置显示(饥饿警告, 饿 && !是否死亡);
    if (饥饿图片)
        饥饿图片->set_alpha(饿 ? 0.55f + 0.45f * std::cos(static_cast<float>(平台::Time::real_time()) * 7.0f)
                               : 1.0f);

    // The death latch counts too: the player may already have been reset this frame.
    if (属性->生命值 <= 0.0f || 属性->是否已死亡()) {
        是否死亡 = true;
    } else if (!是否死亡) {
        return;
    }
    设置显示(游戏结束界面, true);
    倒计时 -= 平台::Time::real_delta();
    if (游戏结束界面)
        if (auto* 对象 = 游戏结束界面->find_child("倒计时文本"))
            if (auto* 文本 = 对象->get_component<平台::Text>()) 文本->set_text(倒计时文本(倒计时));
    if (倒计时 <= 0.0f) 确认返回菜单();
}

void 游戏场景UI::打开背包() {
    if (提示) {
        提示->是否计时 = true;
        if (提示->文本) 提示->文本->set_alpha(1.0f);
    }
    全局UI音效管理::播放点击音效();
    平台::Time::set_scale(0.0f);
    if (auto* 子级 = 背包的子级()) 子级->set_active(true);
    设置显示(打开背包按钮, false);
    设置显示(返回菜单按钮, false);
    设置显示(物品详细信息, false);
}

void 游戏场景UI::关闭背包() {
    if (提示) {
        提示->是否计时 = false;
        if (提示->文本) 提示->文本->set_alpha(0.0f);
    }
    全局UI音效管理::播放点击音效();
    平台::Time::set_scale(1.0f);
    auto* 子级 = 背包的子级();
    if (子级) 子级->set_active(false);
    设置显示(打开背包按钮, true);
    设置显示(返回菜单按钮, true);
    if (背包)
        if (auto* 面板 = 背包->get_component<背包UI>()) 面板->当前宝箱 = nullptr;
    if (子级) {
        if (auto* 工作台 = 子级->find_child("工作台背景")) 工作台->set_active(true);
        if (auto* 宝箱 = 子级->find_child("宝箱背景")) 宝箱->set_active(false);
    }
}

void 游戏场景UI::打开商店() {
    if (商店背景)
        商店背景->set_active(true);
    else
        平台::Log::warn("没有商店面板，无法打开商店");
}

void 游戏场景UI::关闭工作台() {
    auto* 链接 = 数据链接::单列.get();
    if (链接 && 链接->工作台背景) 链接->工作台背景->object().set_active(false);
}

void 游戏场景UI::返回菜单提示() {
    全局UI音效管理::播放点击音效();
    设置显示(打开背包按钮, false);
    if (!返回菜单按钮) return;
    auto& 按钮对象 = 返回菜单按钮->object();
    if (auto* 对话框 = 按钮对象.find_child("背景")) 对话框->set_active(true);
    平台::Time::set_scale(0.0f);
    auto 自身 = self();
    if (auto* 确认 = 子级按钮(按钮对象, "背景/确认")) {
        确认->remove_all_click_handlers();
        确认->add_click_handler([自身] {
            if (自身) 自身->确认返回菜单();
        });
    }
    if (auto* 返回 = 子级按钮(按钮对象, "背景/返回")) {
        返回->remove_all_click_handlers();
        返回->add_click_handler([自身] {
            if (自身) 自身->继续游戏();
        });
    }
}

void 游戏场景UI::继续游戏() {
    全局UI音效管理::播放点击音效();
    平台::Time::set_scale(1.0f);
    if (返回菜单按钮)
        if (auto* 对话框 = 返回菜单按钮->object().find_child("背景")) 对话框->set_active(false);
    设置显示(打开背包按钮, true);
}

void 游戏场景UI::确认返回菜单() {
    // The death countdown asks again every frame until the menu is in, and a button can be pressed
    // twice: the first request is the one that loads.
    if (正在离开) return;
    正在离开 = true;
    // Everything is written before the menu loads, so a continue resumes from this moment.
    if (auto* 链接 = 数据链接::单列.get())
        链接->离开前存档("返回菜单");
    else
        平台::Log::warn("没有找到数据链接，返回菜单前没有存档");
    全局UI音效管理::播放点击音效();
    平台::Time::set_scale(1.0f);
    是否死亡 = false;
    start_routine(加载场景());
}

平台::Routine 游戏场景UI::加载场景() {
    return 加载管理::加载场景(背景, "菜单场景");
}
