#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"

class 背包;
class 更新属性;
class 时间与季节系统;
class 宝箱存档管理器;
class 玩家属性;
class 存档批次;

// The game scene's hub: the references many parts share, the creature counters, the first-save
// marker of a new game and the tip box.
class 数据链接 : public 平台::Behaviour<数据链接> {
  public:
    static inline 平台::Handle<数据链接> 单列;

    平台::Handle<::背包> 背包;
    平台::Handle<::更新属性> 更新属性;
    平台::Handle<::时间与季节系统> 时间与季节系统;
    平台::Handle<::宝箱存档管理器> 宝箱存档管理器;
    平台::Handle<平台::Object> 按钮父物体;
    平台::Handle<平台::Button> 打开按钮;
    平台::Handle<平台::Image> 工作台背景;
    平台::Handle<平台::Object> 工作台详细信息;
    平台::Handle<平台::Object> 工作台按钮父物体;
    平台::Handle<平台::Button> 打开工作台按钮;
    平台::Handle<平台::Button> 实例化工作台按钮;

    int 中立生物最大数量 = 10;
    int 中立生物当前数量 = 0;
    int 主动生物最大数量 = 10;
    int 主动生物当前数量 = 0;
    int 主动生物已经刷新的数量 = 0;
    平台::Handle<平台::Object> 对象池的显示父级;
    // The tip box; its child "文本" carries the message.
    平台::Handle<平台::Object> 物品信息提示框;
    float 保存时间 = 30.0f;
    float 时间 = 0.0f;

    // Shows the tip box for half a second of real time.
    void 提示信息();
    // Writes the message into the tip box and shows it (the full-backpack hint, "属性点不足"…).
    void 显示提示(const std::string& 文本);
    // A reset (death, key P) ends the game: a pending first-save marker must not bring it back.
    void 取消游戏的存档();
    // The text in the tip box ("" when the box has no text).
    std::string 当前提示文本() const;

    // The attribute-point panel: each upgrade spends one whole point.
    void 增加生命();
    void 增加攻击();
    void 增加防御();
    void 增加饥饿();
    void 增加恢复();
    void 增加生活点();
    void 增加腿力();
    void 增加移速();
    void 打开();
    void 关闭();

    // The saves of the autosave, in their fixed order, written before it returns; the names of the
    // files that could not be written (empty when all were). The crops grow one step only when
    // 作物成长 is set: a leaving save writes them as they are, so leaving and continuing never makes
    // them grow.
    std::vector<std::string> 保存全部(bool 作物成长 = true);
    // The timer's autosave: the texts are built here and handed to the background writer, which
    // writes them in the fixed order; "自动存档完成" (or the failure line) comes at a later frame,
    // once every file has landed or failed, and at the latest 落盘期限帧数 frames later: a disk
    // slower than that is waited for then, so a save is never left hanging and a script knows when
    // to look for the line.
    void 自动存档();
    static constexpr int 落盘期限帧数 = 30;
    // Writes what the autosave still has waiting, on this thread, so that its line is logged now
    // (the developer's save command).
    void 等待自动存档();
    // Leaving the game scene (the return prompt, the death panel, quitting, closing the window) and
    // the app going to the background run every save first: a continue must find this moment, not
    // the last autosave. True when every file was written.
    bool 离开前存档(const std::string& 场合);

    void on_create() override;
    void on_start() override;
    // The autosave timer, in game time; the results of the writes finished since the last frame.
    void on_frame() override;
    // The commits' rhythm: what changed this frame goes at most once a second (存档提交).
    void on_after_frame() override;
    void on_destroy() override;
    // While a building is being placed its item is out of the backpack and not yet a building: a
    // commit then would lose it, so commits (and the autosave) wait until it stands or goes back.
    static bool 正在放置建筑();

  private:
    平台::RoutineId 首次存档 = 0;
    // The latest autosave until it has landed (set by its completion), and the frames since.
    std::shared_ptr<bool> 自动存档已落盘;
    int 自动存档等待帧数 = 0;
    std::uint64_t 应用事件 = 0;
    std::uint64_t 玩家来源 = 0;

    平台::Routine 延迟隐藏();
    平台::Routine 游戏的存档(float 延迟时间);

    void 注册按钮事件(const std::string& 按钮名称, std::function<void()> 点击事件);
    // Spends one point on the field when at least one whole point is there; otherwise the tip
    // "属性点不足" and the refusal sound.
    void 花费属性点(float 玩家属性::*字段, float 增量);
    // One saver of the autosave: the call that hands its file over (empty when the scene has no such
    // saver), and the warning then (none for a saver the scene may lack).
    struct 存档者 {
        const char* 缺少时;
        std::function<void(存档批次&)> 交出;
    };
    // The autosave's savers in their fixed order.
    std::vector<存档者> 自动存档者(bool 作物成长);
    // Hands the file of each saver to the batch, in that order.
    void 交出全部(bool 作物成长, 存档批次& 批次);
    // A new game removes the .bak files an earlier game's autosaves left.
    void 删除旧游戏的备份();
    ::玩家属性* 玩家属性对象();
    平台::Handle<::玩家属性> 玩家缓存;
};
