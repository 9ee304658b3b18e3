/*
 * Runs the start-up registrations in one fixed sequence, with the input and interface layer first
 * and the window layer last.
 */
#include "内容/内容注册.h"

#include "内容/场景.h"
#include "内容/测试场景.h"
#include "内容/物品目录.h"
#include "平台/script/ScriptPlayer.h"
#include "平台/window/WindowLayer.h"

namespace 内容 {

void 注册内容(const 平台::AppOptions& 选项) {
    平台::install_input_and_ui(选项);
    平台::install_script_player();
    注册场景();
    注册测试场景();
    物品目录::加载();
    平台::install_window_layer();
}

} // namespace 内容
