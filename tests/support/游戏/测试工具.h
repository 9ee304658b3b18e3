#pragma once
// Small helpers shared by the game-code tests: item definitions, a game scene with its new-game
// flag, and a "relaunch" that keeps the save directory.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/Harness.h"
#include "内容/场景.h"
#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "平台/Preferences.h"
#include "平台/Resources.h"
#include "平台/Storage.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包存储.h"
#include "背包脚本/物品数据.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace 测试 {

// Makes the save directory look like one an older version left, which recorded no generations: a
// continue then leaves each damaged or missing file to its own loader (what a loader test watches)
// instead of restoring the whole set.
inline void 当作旧版存档() {
    std::error_code ec;
    std::filesystem::remove(平台::Storage::to_path(平台::Storage::save_dir() + "/" + 存档提交::代数文件名),
                            ec);
}

inline std::shared_ptr<const 物品数据> 定义(std::string 名称, 物品类型 类型 = 物品类型::资源,
                                            bool 消耗品 = true, int 叠加上限 = 99) {
    auto d = std::make_shared<物品数据>();
    d->名称 = std::move(名称);
    d->类型 = 类型;
    d->是否消耗品 = 消耗品;
    d->叠加上限 = 叠加上限;
    return d;
}

inline std::string 读文件(const std::string& 路径) {
    auto t = 平台::Storage::read_text(路径);
    return t ? *t : std::string();
}

inline void 写文件(const std::string& 路径, const std::string& 文本) {
    std::ofstream f(平台::Storage::to_path(路径), std::ios::binary);
    f << 文本;
}

// The preference "存档" as the file on disk holds it (what a relaunch would read), -1 when absent.
inline int 磁盘上的存档值() {
    auto t = 平台::Storage::read_text(平台::Preferences::file_path());
    if (!t) return -1;
    auto j = 平台::Json::parse(*t, nullptr, false);
    if (j.is_discarded() || !j.contains("int") || !j["int"].contains("存档")) return -1;
    return j["int"]["存档"].get<int>();
}

// A fresh engine on the same save directory, as after quitting and starting the game again.
inline void 重新启动() {
    平台::Engine::reset();
    平台::Preferences::reset_for_tests();
    平台::Preferences::load();
    平台::Engine::get().add_end_of_frame([] { 平台::Preferences::flush_if_dirty(); });
}

// The game scene as the game builds it, with the new-game flag it would carry from the menu.
class 游戏测试 : public EngineTest {
  protected:
    void 进入游戏(bool 继续) {
        平台::Preferences::set_int("存档", 继续 ? 1 : 0);
        load("游戏场景", [] {
            平台::engine().create("新游戏")->add_component<新游戏>();
            内容::构建游戏场景();
        });
    }
    背包& 背包组件() { return *数据链接::单列->背包; }
    玩家属性& 玩家() { return *平台::engine().find_by_tag("玩家")->get_component<玩家属性>(); }
    // The character template's attributes: what the character spawned on start will carry.
    玩家属性& 玩家模板() { return *平台::Resources::load("角色/骷髅")->get_component<玩家属性>(); }
};

} // namespace 测试
