#include "内容/场景.h"

#include "平台/Engine.h"
#include "平台/Log.h"

namespace 内容 {
namespace {

// Until the loading screen exists the start-up scene only hands over to the menu.
class 启动加载 : public 平台::Behaviour<启动加载> {
public:
    std::string 目标场景 = "菜单场景";
    void on_start() override { 平台::engine().load_scene(目标场景); }
};

void 构建启动场景() {
    auto* 对象 = 平台::engine().create("启动");
    对象->add_component<启动加载>();
}

void 构建菜单场景() { 平台::engine().create("菜单"); }

void 构建游戏场景() { 平台::engine().create("游戏管理"); }

} // namespace

void 注册场景() {
    auto& 引擎 = 平台::engine();
    引擎.register_scene("启动场景", 构建启动场景);
    引擎.register_scene("菜单场景", 构建菜单场景);
    引擎.register_scene("游戏场景", 构建游戏场景);
}

} // namespace 内容
