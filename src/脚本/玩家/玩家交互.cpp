/*
 * Keeps the groups of pickups in reach, one per item name, each tied to a pooled button. 物品交互 adds
 * and removes itself through 加入拾取 and 离开拾取, and a click or the key ends in 领取, which asks each
 * member to hand itself over. That hand-over calls back into 离开拾取, so the list changes while 领取 is
 * still running.
 */
#include "脚本/玩家/玩家交互.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "游戏场景音效管理.h"
#include "脚本/存储/数据链接.h"
#include "脚本/物品/物品交互.h"
#include "脚本/脚本优化/对象池.h"
#include "音效表.h"

void 玩家交互::on_start() {
    auto& 引擎 = 平台::engine();
    if (auto* 背包对象 = 引擎.find_by_tag("背包")) {
        背包 = 平台::Handle<::背包>(背包对象->get_component<::背包>());
        if (auto* 窗口 = 背包对象->find_child("背包的子级")) 窗口->set_active(false);
    } else {
        平台::Log::warn("没有找到标签为\"背包\"的对象");
    }
    物品显示的父物体 = 平台::Handle<平台::Object>(引擎.find_by_tag("物品显示"));
    获得物品提示父物体 = 平台::Handle<平台::Object>(引擎.find_by_tag("获得物品提示父物体"));
    if (!物品显示的父物体) 平台::Log::warn("没有找到标签为\"物品显示\"的对象");
    // Hidden until the first pickup is entered; 物品交互 switches it on before it asks for a button.
    if (物品显示的父物体) 物品显示的父物体->set_active(false);
}

void 玩家交互::on_frame() {
    // The desktop's pick-up key takes the kind at the top of the list; not while the game is paused
    // behind a panel.
    if (拾取组列表.empty() || 平台::Time::scale() == 0.0f) return;
    if (平台::Input::get().key_pressed(平台::Key::E)) 领取(拾取组列表.front().名称);
}

std::string 玩家交互::按钮文字(const std::string& 名称, int 数量) {
    return 数量 > 1 ? 名称 + " ×" + std::to_string(数量) : 名称;
}

std::string 玩家交互::显示名(const std::string& 名称) const {
    // Only the shown text uses this name; groups are matched by the raw item name.
    return 背包 ? 背包->显示名(名称) : 名称;
}

玩家交互::拾取组* 玩家交互::找组(const std::string& 名称) {
    for (auto& 组 : 拾取组列表)
        if (组.名称 == 名称) return &组;
    return nullptr;
}

int 玩家交互::可拾取数量(const std::string& 名称) const {
    for (const auto& 组 : 拾取组列表)
        if (组.名称 == 名称) return static_cast<int>(组.成员.size());
    return 0;
}

void 玩家交互::刷新文字(拾取组& 组) {
    auto* 按钮 = 组.按钮.get();
    if (!按钮) return;
    if (auto* 名称对象 = 按钮->object().find_child("名称"))
        if (auto* 文本 = 名称对象->get_component<平台::Text>())
            文本->set_text(按钮文字(显示名(组.名称), static_cast<int>(组.成员.size())));
}

平台::Button* 玩家交互::加入拾取(物品交互& 拾取物) {
    if (auto* 组 = 找组(拾取物.物品名称); 组 && 组->按钮 && 组->按钮->object().active_self()) {
        组->成员.push_back(平台::Handle<物品交互>(&拾取物));
        刷新文字(*组);
        return 组->按钮.get();
    }
    // Reached when the kind has no group or its button is gone or inactive. Dropping the old entry
    // keeps one group per name, which 找组 relies on because it returns the first match.
    std::erase_if(拾取组列表, [&](const 拾取组& 组) { return 组.名称 == 拾取物.物品名称; });
    平台::Object* 格子 = 物品显示的父物体 ? 物品显示的父物体->find_child("背景/格子") : nullptr;
    auto* 池 = 对象池::单列.get();
    auto* 按钮 = 池 ? 池->获取按钮(格子) : nullptr;
    if (!按钮) return nullptr;
    // The button's "图标" holds the picture; a button without one shows it as its own image.
    auto* 图标对象 = 按钮->object().find_child("图标");
    if (auto* 图 = (图标对象 ? 图标对象 : &按钮->object())->get_component<平台::Image>())
        图->set_sprite(拾取物.图标);
    // A pooled button may still carry the handler of the kind it served before.
    按钮->remove_all_click_handlers();
    // Holds a handle and a copy of the name, so a click after the player is gone does nothing.
    按钮->add_click_handler([自己 = self(), 名称 = 拾取物.物品名称] {
        if (auto* s = 自己.get()) s->领取(名称);
    });
    拾取组列表.push_back(
        {拾取物.物品名称, 平台::Handle<平台::Button>(按钮), {平台::Handle<物品交互>(&拾取物)}});
    刷新文字(拾取组列表.back());
    return 按钮;
}

void 玩家交互::离开拾取(物品交互& 拾取物) {
    for (auto it = 拾取组列表.begin(); it != 拾取组列表.end(); ++it) {
        auto& 成员 = it->成员;
        const auto 原数 = 成员.size();
        // Handles whose pickup no longer exists are swept out too, so they do not count in the
        // label.
        std::erase_if(成员, [&](const 平台::Handle<物品交互>& h) { return !h || h.get() == &拾取物; });
        if (成员.size() == 原数) continue;
        if (成员.empty()) {
            if (auto* 池 = 对象池::单列.get()) 池->回收按钮(it->按钮.get());
            // The erase invalidates the iterator; the return below ends the loop before it is used
            // again.
            拾取组列表.erase(it);
        } else {
            刷新文字(*it);
        }
        return;
    }
}

void 玩家交互::领取(std::string 名称) {
    auto* 组 = 找组(名称);
    if (!组) return;
    // A copy: each collected pickup leaves the group.
    const auto 成员 = 组->成员;
    int 已得 = 0;
    for (const auto& h : 成员) {
        auto* 拾取物 = h.get();
        // A pickup may have been destroyed or left since the copy was made.
        if (!拾取物 || !拾取物->玩家已在区域内) continue;
        const auto 结果 = 拾取物->注册物品给(this);
        // A full backpack ends the round but keeps what was gained. With five in reach and room
        // for three, the toast says 3 and the button stays with ×2.
        if (结果 == 物品交互::领取结果::背包已满) break;
        if (结果 == 物品交互::领取结果::已领取) ++已得;
    }
    if (已得 == 0) return;
    平台::Log::info("拾取 " + 名称 + " ×" + std::to_string(已得));
    auto* 池 = 对象池::单列.get();
    if (池) {
        auto* 链接 = 数据链接::单列.get();
        平台::Object* 显示父级 = 链接 ? 链接->对象池的显示父级.get() : nullptr;
        if (auto* 文本 = 池->获取文本(显示父级))
            文本->set_text("获得 <color=red>" + 显示名(名称) + "</color> *" + std::to_string(已得));
    }
    // The size check keeps the index inside the sound list.
    if (auto* 音效 = 游戏场景音效管理::单列.get(); 音效 && 音效->音效列表.size() > 音效表::拾取)
        音效->播放音效(音效表::拾取, 音效表::敲击音源);
}
