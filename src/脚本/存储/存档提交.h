#pragma once
#include <cstdint>
#include <functional>
#include <string>

class 存档批次;

// What has changed since the last commit, and when the next commit goes. Every change of game state
// that a save file holds reaches the disk through one commit that carries every file changed since
// the last one (存档批次, 平台::FileSet): an action that changes two files (a chest deposit: the
// backpack and the chests) can never land half. The texts are built on the main thread at the
// moment of the commit, all from the same frame; the writing is the background writer's.
//
// Three ways in: a source polled at every commit (the backpack, the player's attributes: they
// change in many places); a mark for a file whose change is known where it happens (a building
// placed, a tree felled); and a text a saver hands over on its own (it joins the next commit).
// Commits go at most once a second while things change (每帧), and at once when asked (leaving,
// going to the background, death, quitting, the autosave).
class 存档提交 {
  public:
    using 生成函数 = std::function<void(存档批次&)>;

    // A source asked at every commit whether its file changed (有变化); when it has, 生成 hands the
    // file's text to the batch. It is asked from the frame after the one it came in (after the
    // scene's starts, which read the files). Returns the id to remove it with.
    static std::uint64_t 登记来源(std::function<bool()> 有变化, 生成函数 生成);
    static void 注销来源(std::uint64_t 编号);
    // The file at 路径 changed: 生成 hands its text over at the next commit. A later mark of the
    // same file replaces the earlier one.
    static void 标记(const std::string& 路径, 生成函数 生成);
    // Text a saver handed over outside any batch: it waits for the next commit.
    static void 加入(const std::string& 路径, std::string 文本,
                     std::function<void(bool, const std::string&)> 结果);

    // Everything changed goes into 批次: the marks and texts waiting (except for files 批次
    // already holds), then the polled sources.
    static void 并入(存档批次& 批次);
    // Commits what has changed now (the background writer writes it); nothing when nothing has.
    static void 提交();
    // Makes every flush of the background writer commit first (once, at start).
    static void 挂到写入器();
    // The commit record and the generation file beside the save files.
    static constexpr const char* 记录文件名 = "存档提交.json";
    static constexpr const char* 代数文件名 = "存档代数.json";
    // Names them for 平台::FileSet (main does it before the save directory is chosen; the first use
    // of this class does it too).
    static void 命名();
    // Sets up what the first use would (the flush hook, the names).
    static void 准备();
    // Once a frame: commits when something may have changed and a second of real time has passed
    // since the last commit.
    static void 每帧();
    // Tests: the interval between two commits of 每帧.
    static void 设置间隔(double 秒);
    // Forgets every mark, text and source (a test's fresh start).
    static void 清空();
};
