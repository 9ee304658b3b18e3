#pragma once
// What every fuzz target shares: a private save directory, the engine and the game scene made once
// per process, the input written where the loader looks for it, and invariants that end the run
// with a message (libFuzzer then keeps the input as a crash).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace 平台 {
class Object;
}

namespace 模糊测试 {

// A fresh directory under the system's temporary folder, made on first use and removed at exit.
const std::string& 存档目录();
// A fresh engine on that directory: preferences loaded from it, the log captured (not printed),
// seeded random numbers.
void 准备引擎();
// The game scene as the menu starts it (a continued game when 继续), built once; its start pass has
// run, so every loader of a continue has already read the files the directory held.
void 进入游戏场景(bool 继续);
// Runs frames of the current scene (frees what was destroyed).
void 运行帧(int 帧数 = 1);
// Destroys the objects (the ones an earlier input made) and runs a frame, so they go.
void 销毁(const std::vector<平台::Object*>& 对象);
// A save file the project keeps for a target (fuzz/存档/<名称>), e.g. the buildings the chests sit in.
std::string 固定存档(const std::string& 名称);

// Replaces the save file 文件名 with the bytes, first removing what an earlier input left beside it
// (<name>.corrupt, <name>.tmp, <name>.bak).
void 写入存档(const std::string& 文件名, const std::uint8_t* 数据, std::size_t 大小);
std::string 存档路径(const std::string& 文件名);
// Forgets the captured log lines.
void 清空日志();
// Whether a captured warning or error line holds the fragment (every such line when empty).
bool 有警告或错误(std::string_view 片段 = {});
// The same, leaving out the lines that hold 允许 (a warning the game repeats by design on every load).
bool 有警告或错误_除了(std::string_view 允许);
// The captured lines of warning level and above, one per line (for a failure message).
std::string 警告和错误();
// A record whose building type has no template stays in the list and is saved again, so every
// load warns about it once more.
inline constexpr std::string_view k留下的未知类型 = "的建筑物预制体";

// Ends the run with the message on stderr: a broken invariant is a crash for libFuzzer.
[[noreturn]] void 失败(const std::string& 原因);
inline void 要求(bool 条件, const std::string& 原因) {
    if (!条件) 失败(原因);
}

} // namespace 模糊测试
