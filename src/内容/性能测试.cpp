#include "内容/性能测试.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "平台/Engine.h"
#include "平台/FrameBench.h"
#include "平台/MathUtil.h"
#include "平台/Resources.h"
#include "平台/render/Camera.h"
#include "平台/script/ScriptPlayer.h"
#include "平台/terrain/Terrain.h"
#include "脚本/存储/数据链接.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace 内容 {

namespace {
// The world is the same on every run of the route.
constexpr unsigned long long k固定种子 = 20240917;
// Frames timed in each phase (five seconds at 60 frames a second).
constexpr int k阶段帧数 = 300;

// Holds the right mouse half down and moves it in even steps, one a frame: the follow camera
// turns by a tenth of a degree a pixel. Script coordinates run from the top left.
void 拖动视角(std::string& 路线, int 起x, int 起y, int 步x, int 步y, int 帧数) {
    路线 += "mouse move " + std::to_string(起x) + " " + std::to_string(起y) + "\nmouse down\n";
    for (int i = 1; i <= 帧数; ++i)
        路线 += "mouse move " + std::to_string(起x + 步x * i) + " " + std::to_string(起y + 步y * i) +
                "\nframes 1\n";
    路线 += "mouse up\nframes 1\n";
}
} // namespace

std::string 性能测试路线() {
    const std::string 帧 = "frames " + std::to_string(k阶段帧数) + "\n";
    std::string 路线 = "# linye --bench 的固定路线\n"
                       "frames 30\n"
                       "阶段 菜单\n" +
                       帧 +
                       "阶段 结束\n"
                       "click 开始游戏按钮\n"
                       "frames 240\n"
                       "expect-active 打开背包按钮 yes\n"
                       "阶段 世界\n" +
                       帧 +
                       "阶段 行走\n"
                       "key down W\n" +
                       帧 +
                       "key up W\n"
                       "阶段 结束\n";
    // Up to the horizon (20 frames), then along it in strokes of 45 degrees.
    拖动视角(路线, 900, 500, 0, -10, 20);
    路线 += "阶段 地平线\n";
    for (int 段 = 0; 段 < 3; ++段)
        拖动视角(路线, 800, 400, 5, 0, 90);
    路线 += 帧 +
            "阶段 背包\n"
            "click 打开背包按钮\n" +
            帧 +
            "阶段 配方\n"
            "click 木刀\n" +
            帧 +
            "阶段 结束\n"
            "click 关闭背包按钮\n"
            "frames 10\n"
            "阶段 加点\n"
            "click 属性按钮\n" +
            帧 +
            "阶段 结束\n"
            "click 关闭\n"
            "frames 10\n"
            "阶段 商店\n"
            "click 打开商店按钮\n" +
            帧 +
            "阶段 结束\n"
            "click 关闭按钮\n"
            "frames 10\n"
            "夜晚火光\n"
            "frames 30\n"
            "阶段 夜晚火光\n" +
            帧 +
            "阶段 结束\n"
            "阶段 返回提示\n"
            "click 返回菜单按钮\n" +
            帧 +
            "阶段 结束\n"
            "click 返回\n"
            "frames 10\n"
            "quit\n";
    return 路线;
}

void 注册性能测试命令() {
    平台::ScriptPlayer::Command 命令;
    命令.check = [](const std::vector<std::string>& 词) -> std::string {
        return 词.size() == 2 ? "" : "用法：阶段 名称（或 阶段 结束）";
    };
    命令.run = [](const std::vector<std::string>& 词) {
        auto& 计时 = 平台::FrameBench::get();
        if (词[1] == "结束")
            计时.end_phase();
        else
            计时.begin_phase(词[1]);
        return 平台::ScriptPlayer::CommandResult{};
    };
    平台::ScriptPlayer::register_command("阶段", 命令);

    // Midnight with eight campfires in view: two rows of four ahead of the camera, on the ground.
    平台::ScriptPlayer::Command 火光;
    火光.check = [](const std::vector<std::string>& 词) -> std::string {
        return 词.size() == 1 ? "" : "用法：夜晚火光";
    };
    火光.run = [](const std::vector<std::string>&) {
        平台::ScriptPlayer::CommandResult 结果;
        auto* 链接 = 数据链接::单列.get();
        auto* 钟 = 链接 ? 链接->时间与季节系统.get() : nullptr;
        平台::Camera* 摄像机 = 平台::Camera::main();
        平台::Object* 角色 = 平台::engine().find_by_tag("玩家");
        const 平台::Object* 模板 = 平台::Resources::load("建筑/木火堆");
        auto* 地形 = 平台::engine().find_component<平台::Terrain>();
        if (!钟 || !摄像机 || !角色 || !模板 || !地形) {
            结果.error = "夜晚火光：不在游戏场景里";
            return 结果;
        }
        钟->设置时间(1, 3, 2, 0, 0);
        平台::Vec3 前 = 摄像机->object().forward();
        前.y = 0.0f;
        前 = glm::length(前) > 1e-4f ? glm::normalize(前) : 平台::Vec3(0, 0, 1);
        const 平台::Vec3 右(前.z, 0.0f, -前.x);
        for (float 远 : {7.0f, 13.0f})
            for (float 旁 : {-6.0f, -2.0f, 2.0f, 6.0f}) {
                平台::Vec3 p = 角色->position() + 前 * 远 + 右 * 旁;
                p.y = 地形->object().position().y + 地形->sample_height(p.x, p.z);
                平台::engine().instantiate(模板, p, 平台::MathUtil::look_along(-前));
            }
        return 结果;
    };
    平台::ScriptPlayer::register_command("夜晚火光", 火光);
}

bool 准备性能测试(平台::AppOptions& 选项, std::string& 错误, std::string& 临时目录) {
    namespace fs = std::filesystem;
    std::error_code 码;
    fs::path 目录;
    if (选项.save_dir) {
        目录 = *选项.save_dir;
        // The route starts a new game: it must never overwrite a player's saves.
        if (fs::exists(目录, 码) && !fs::is_empty(目录, 码)) {
            错误 = "--bench 需要一个空的或不存在的存档目录，以免覆盖存档：" + 目录.string();
            return false;
        }
    } else {
        目录 = fs::temp_directory_path(码) / ("linye-bench-" + std::to_string(::getpid()));
        临时目录 = 目录.string();
    }
    fs::create_directories(目录, 码);
    const fs::path 路线文件 = 目录 / "性能测试路线.txt";
    std::ofstream 输出(路线文件, std::ios::binary | std::ios::trunc);
    输出 << 性能测试路线();
    输出.close();
    if (码 || !输出) {
        错误 = "无法写入性能测试路线：" + 路线文件.string();
        return false;
    }
    选项.save_dir = 目录.string();
    选项.script = 路线文件.string();
    if (!选项.seed) 选项.seed = k固定种子;
    return true;
}

} // namespace 内容
