#include "内容/自动游玩.h"

#include <string>

#include "平台/Object.h"
#include "平台/script/AutoPlayer.h"

namespace 内容 {

void 配置自动游玩() {
    auto& 设置 = 平台::AutoPlayer::settings();
    设置.play_scene = "游戏场景";
    设置.button_weight = [](const 平台::Object& 按钮) {
        const std::string& 名 = 按钮.name();
        // Quitting would end a soak run early; leaving for the menu now and then is worth testing.
        if (名 == "退出游戏按钮") return 0.0;
        if (名 == "返回菜单按钮") return 0.15;
        // From the menu, into a game.
        if (名 == "开始游戏按钮" || 名 == "继续游戏按钮") return 4.0;
        return 1.0;
    };
}

} // namespace 内容
