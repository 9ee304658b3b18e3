#pragma once

namespace 内容 {

// Tells the engine's random player (--autoplay) which scene is the game and how much each button is
// worth pressing, so a soak run mostly plays instead of sitting in menus or quitting.
void 配置自动游玩();

} // namespace 内容
