#include "内容/场景.h"

#include <cstdlib>
#include <string>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "脚本/存储/新游戏.h"

namespace 内容 {
namespace {

// Until the menu panel exists the menu can be skipped from outside: LINYE_AUTOSTART=new starts a new
// game at once (as confirming "开始游戏" will), LINYE_AUTOSTART=continue continues the saved game
// when there is one. Without it the menu waits.
class 菜单自动开始 : public 平台::Behaviour<菜单自动开始> {
  public:
    void on_start() override {
        const char* 值 = std::getenv("LINYE_AUTOSTART");
        const std::string 方式 = 值 ? 值 : "";
        if (方式.empty()) return;
        auto* 新游戏实例 = 新游戏::单列.get();
        if (方式 == "new") {
            // The old save is about to be overwritten: mark it gone before the game scene starts.
            if (新游戏实例) 新游戏实例->是否有存档 = false;
            平台::Preferences::set_int("存档", 0);
            if (!平台::Preferences::save()) 平台::Log::error("偏好设置保存失败");
            平台::engine().load_scene("游戏场景");
        } else if (方式 == "continue") {
            if (新游戏实例 && 新游戏实例->是否有存档) {
                平台::engine().load_scene("游戏场景");
            } else {
                平台::Log::info("没有存档");
            }
        } else {
            平台::Log::warn("LINYE_AUTOSTART 的值无效（应为 new 或 continue）：" + 方式);
        }
    }
};

} // namespace

void 构建菜单场景() {
    auto& 引擎 = 平台::engine();
    auto* 菜单 = 引擎.create("菜单");
    引擎.create("新游戏")->add_component<新游戏>();
    菜单->add_component<菜单自动开始>();
}

} // namespace 内容
