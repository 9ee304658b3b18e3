#include "内容/场景.h"

#include "平台/Engine.h"

namespace 内容 {
namespace {

// Until the loading screen exists the start-up scene only hands over to the menu.
class 启动加载 : public 平台::Behaviour<启动加载> {
public:
    std::string 目标场景 = "菜单场景";
    void on_start() override { 平台::engine().load_scene(目标场景); }
};

} // namespace

void 构建启动场景() {
    auto* 对象 = 平台::engine().create("启动");
    对象->add_component<启动加载>();
}

} // namespace 内容
