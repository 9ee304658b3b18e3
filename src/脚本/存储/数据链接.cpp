#include "脚本/存储/数据链接.h"

#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/新游戏.h"

void 数据链接::on_create() {
    平台::claim_single(单列, this);
}

void 数据链接::on_start() {
    auto* 新游戏实例 = 新游戏::单列.get();
    if (!新游戏实例) 平台::Log::warn("没有找到新游戏对象，按新游戏处理");
    if (!新游戏实例 || !新游戏实例->是否有存档) 首次存档 = start_routine(游戏的存档(1.0f));
    if (背包) 平台::Log::info("获取背包");
    // The attribute-point panel's set-up (按钮父物体, 打开按钮) follows here once that panel exists.
}

void 数据链接::取消游戏的存档() {
    if (首次存档) stop_routine(首次存档);
    首次存档 = 0;
}

void 数据链接::提示信息() {
    start_routine(延迟隐藏());
}

namespace {
平台::Text* 提示框文本(const 平台::Handle<平台::Object>& 框) {
    if (!框) return nullptr;
    auto* 子级 = 框->find_child("文本");
    return 子级 ? 子级->get_component<平台::Text>() : nullptr;
}
} // namespace

void 数据链接::显示提示(const std::string& 文本) {
    if (auto* t = 提示框文本(物品信息提示框)) {
        t->set_text(文本);
    } else {
        平台::Log::warn("物品信息提示框没有\"文本\"子级：" + 文本);
    }
    提示信息();
}

std::string 数据链接::当前提示文本() const {
    auto* t = 提示框文本(物品信息提示框);
    return t ? t->text() : std::string();
}

平台::Routine 数据链接::延迟隐藏() {
    auto 框 = 物品信息提示框;
    if (框) 框->set_active(true);
    co_await 平台::WaitReal(0.5);
    if (框) 框->set_active(false);
}

平台::Routine 数据链接::游戏的存档(float 延迟时间) {
    co_await 平台::WaitGame(延迟时间);
    // A new game first writes the files it has not written yet, so that a continue right after the
    // marker never mixes this game with files left by an earlier one.
    for (;;) {
        bool 已写入 = true;
        if (背包 && 背包->背包存储) 已写入 = 背包->背包存储->保存背包数据(背包->背包物品);
        // The chests (宝箱存档管理器) and the clock (时间与季节系统) save here too once they exist.
        if (已写入) break;
        平台::Log::error("新游戏的首次存档失败，稍后重试");
        co_await 平台::WaitGame(延迟时间);
    }
    if (auto* 新游戏实例 = 新游戏::单列.get()) 新游戏实例->是否有存档 = true;
    平台::Preferences::set_int("存档", 1);
    if (!平台::Preferences::save()) 平台::Log::error("偏好设置保存失败");
    首次存档 = 0;
}
