#include "模糊测试工具.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "内容/场景.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Object.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/Storage.h"
#include "脚本/存储/新游戏.h"

namespace 模糊测试 {
namespace {

void 删除目录() {
    std::error_code 错误;
    std::filesystem::remove_all(std::filesystem::path(存档目录()).parent_path(), 错误);
}

// The scene goes before the process's statics: some of them (the renderers' registry) were made
// after the engine and would be gone before its objects. Registered after each build, so it runs
// before the statics that build made are destroyed.
void 退出前清空场景() {
    std::atexit([] { 平台::Engine::reset(); });
}

} // namespace

const std::string& 存档目录() {
    static const std::string 目录 = [] {
        auto 根 = std::filesystem::temp_directory_path() / ("linye-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(根);
        std::filesystem::create_directories(根 / "存档");
        return 平台::Storage::from_path(根 / "存档");
    }();
    // Registered once the path exists, so it runs before the path is destroyed at exit.
    [[maybe_unused]] static const bool 已登记 = std::atexit(删除目录) == 0;
    return 目录;
}

void 准备引擎() {
    平台::Engine::reset();
    平台::Storage::set_save_dir(存档目录());
    平台::Preferences::reset_for_tests();
    平台::Preferences::load();
    平台::Random::seed(12345);
    平台::Log::set_stderr(std::getenv("LINYE_FUZZ_LOG") != nullptr);
    平台::Log::begin_capture();
    平台::Engine::get().add_end_of_frame([] { 平台::Preferences::flush_if_dirty(); });
    退出前清空场景();
}

void 进入游戏场景(bool 继续) {
    平台::Preferences::set_int("存档", 继续 ? 1 : 0);
    auto& 引擎 = 平台::Engine::get();
    引擎.register_scene("游戏场景", [] {
        平台::engine().create("新游戏")->add_component<新游戏>();
        内容::构建游戏场景();
    });
    引擎.load_scene_now("游戏场景");
    运行帧();
    清空日志();
    退出前清空场景();
}

void 运行帧(int 帧数) {
    for (int i = 0; i < 帧数; ++i)
        平台::Engine::get().run_frame(1.0 / 60.0);
}

void 销毁(const std::vector<平台::Object*>& 对象) {
    for (auto* o : 对象)
        if (o && !o->marked_for_destruction()) 平台::Engine::get().destroy(o);
    运行帧();
}

std::string 固定存档(const std::string& 名称) {
    auto 文本 = 平台::Storage::read_text(std::string(LINYE_FUZZ_DIR) + "/存档/" + 名称);
    要求(文本.has_value(), "缺少固定存档 fuzz/存档/" + 名称);
    return *文本;
}

std::string 存档路径(const std::string& 文件名) {
    return 平台::Storage::join(存档目录(), 文件名);
}

void 写入存档(const std::string& 文件名, const std::uint8_t* 数据, std::size_t 大小) {
    const std::string 路径 = 存档路径(文件名);
    std::error_code 错误;
    // The .bak too: a previous version left by an earlier input would be restored into this one,
    // and the run would no longer repeat from its input alone.
    for (const char* 后缀 : {".corrupt", ".tmp", ".bak"})
        std::filesystem::remove_all(平台::Storage::to_path(路径 + 后缀), 错误);
    std::ofstream 文件(平台::Storage::to_path(路径), std::ios::binary | std::ios::trunc);
    文件.write(reinterpret_cast<const char*>(数据), static_cast<std::streamsize>(大小));
    要求(static_cast<bool>(文件), "无法写入模糊测试输入：" + 路径);
}

void 清空日志() {
    平台::Log::clear_capture();
}

bool 有警告或错误(std::string_view 片段) {
    for (const auto& 行 : 平台::Log::captured())
        if (行.level >= 平台::LogLevel::Warning && 行.text.find(片段) != std::string::npos) return true;
    return false;
}

bool 有警告或错误_除了(std::string_view 允许) {
    for (const auto& 行 : 平台::Log::captured())
        if (行.level >= 平台::LogLevel::Warning && 行.text.find(允许) == std::string::npos) return true;
    return false;
}

std::string 警告和错误() {
    std::string 文本;
    for (const auto& 行 : 平台::Log::captured())
        if (行.level >= 平台::LogLevel::Warning) 文本 += 行.text + "\n";
    return 文本;
}

void 失败(const std::string& 原因) {
    std::fprintf(stderr, "模糊测试发现问题：%s\n", 原因.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace 模糊测试
