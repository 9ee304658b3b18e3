#include "脚本/存储/数据链接.h"
#include "脚本/地图/树木生成.h"
#include "全局UI音效管理.h"
#include "游戏场景音效管理.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "平台/BackgroundWriter.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Storage.h"
#include "平台/Time.h"
#include "平台/ui/Text.h"
#include "更新属性.h"
#include "背包脚本/背包.h"
#include "背包脚本/宝箱存档管理器.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/新游戏.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/数据.h"
#include "平台/FileSet.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/建造系统/建造系统.h"
#include "脚本/种植/种植.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "音效表.h"

void 数据链接::on_create() {
    平台::claim_single(单列, this);
}

void 数据链接::on_start() {
    auto* 新游戏实例 = 新游戏::单列.get();
    if (!新游戏实例) 平台::Log::warn("没有找到新游戏对象，按新游戏处理");
    if (!新游戏实例 || !新游戏实例->是否有存档) {
        删除旧游戏的备份();
        首次存档 = start_routine(游戏的存档(1.0f));
    }
    if (背包) 平台::Log::info("获取背包");
    // The player's attributes change in many places (equipping, eating, the survival step): each
    // commit asks whether they did, so they always land with the backpack of the same moment.
    auto 链接 = self();
    玩家来源 = 存档提交::登记来源(
        [链接] {
            auto* l = 链接.get();
            auto* 玩家 = l ? l->玩家属性对象() : nullptr;
            return 玩家 && 玩家数据::有未保存的变化(*玩家);
        },
        [链接](存档批次& 批次) {
            auto* l = 链接.get();
            if (auto* 玩家 = l ? l->玩家属性对象() : nullptr) 玩家数据::交出(*玩家, 批次);
        });

    // The attribute-point panel.
    auto 自身 = self();
    auto 绑定 = [自身](void (数据链接::*处理)()) {
        return [自身, 处理] {
            if (自身) (自身.get()->*处理)();
        };
    };
    注册按钮事件("增加攻击", 绑定(&数据链接::增加攻击));
    注册按钮事件("增加防御", 绑定(&数据链接::增加防御));
    注册按钮事件("增加移速", 绑定(&数据链接::增加移速));
    注册按钮事件("增加生命", 绑定(&数据链接::增加生命));
    注册按钮事件("增加饥饿", 绑定(&数据链接::增加饥饿));
    注册按钮事件("增加恢复", 绑定(&数据链接::增加恢复));
    注册按钮事件("增加腿力", 绑定(&数据链接::增加腿力));
    注册按钮事件("增加生活点", 绑定(&数据链接::增加生活点));
    注册按钮事件("关闭", 绑定(&数据链接::关闭));
    if (打开按钮) 打开按钮->add_click_handler(绑定(&数据链接::打开));
    if (按钮父物体) 按钮父物体->set_active(false);

    // Quitting or going to the background may end the process without another frame.
    应用事件 = 平台::engine().add_app_event_handler([自身](平台::Engine::AppEvent 事件) {
        if (!自身) return;
        自身->离开前存档(事件 == 平台::Engine::AppEvent::Quit ? "退出游戏" : "切到后台");
    });
}

void 数据链接::删除旧游戏的备份() {
    // The .bak files belong to the game this one replaces; restored into it, they would mix two games.
    // So does the record of its generations. What the writer holds lands first.
    平台::BackgroundWriter::get().flush();
    平台::FileSet::forget(平台::Storage::save_dir());
    namespace fs = std::filesystem;
    std::error_code 错误;
    fs::directory_iterator it(平台::Storage::to_path(平台::Storage::save_dir()), 错误), 尾;
    std::vector<fs::path> 旧备份;
    for (; !错误 && it != 尾; it.increment(错误))
        if (it->path().extension() == ".bak") 旧备份.push_back(it->path());
    for (const auto& p : 旧备份) {
        std::error_code 删除错误;
        if (fs::remove(p, 删除错误)) continue;
        if (删除错误)
            平台::Log::warn("无法删除上一局的备份 " + 平台::Storage::from_path(p) + "：" +
                            删除错误.message());
    }
    if (!旧备份.empty())
        平台::Log::info("新游戏：已删除上一局的 " + std::to_string(旧备份.size()) + " 个备份文件");
}

void 数据链接::on_destroy() {
    if (应用事件) 平台::engine().remove_app_event_handler(应用事件);
    应用事件 = 0;
    if (玩家来源) 存档提交::注销来源(玩家来源);
    玩家来源 = 0;
}

bool 数据链接::正在放置建筑() {
    auto* 建造 = 建造系统::单列.get();
    return 建造 && (建造->是否正在建造() || 建造->当前预览());
}

void 数据链接::on_after_frame() {
    if (!正在放置建筑()) 存档提交::每帧();
}

void 数据链接::注册按钮事件(const std::string& 按钮名称, std::function<void()> 点击事件) {
    auto* 对象 = 按钮父物体 ? 按钮父物体->find_child(按钮名称) : nullptr;
    auto* 按钮 = 对象 ? 对象->get_component<平台::Button>() : nullptr;
    if (!按钮) {
        平台::Log::warn("没有找到按钮: " + 按钮名称);
        return;
    }
    按钮->add_click_handler(std::move(点击事件));
}

void 数据链接::打开() {
    if (按钮父物体) 按钮父物体->set_active(true);
}

void 数据链接::关闭() {
    if (按钮父物体) 按钮父物体->set_active(false);
}

玩家属性* 数据链接::玩家属性对象() {
    // The player's attributes as the attribute panel holds them; should the panel have none (no
    // player when it looked, or the character replaced since), the player is found by its tag.
    if (auto* 面板 = 更新属性.get())
        if (auto* 属性 = 面板->属性.get()) return 属性;
    if (!玩家缓存)
        if (auto* 对象 = 平台::engine().find_by_tag("玩家"))
            玩家缓存 = 平台::Handle<::玩家属性>(对象->get_component<::玩家属性>());
    return 玩家缓存.get();
}

void 数据链接::花费属性点(float 玩家属性::*字段, float 增量) {
    auto* 玩家 = 玩家属性对象();
    if (!玩家) {
        平台::Log::warn("没有找到玩家，无法加点");
        return;
    }
    if (玩家->属性点 < 1.0f) {
        显示提示("属性点不足");
        if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::拒绝, 音效表::其余音源);
        return;
    }
    全局UI音效管理::播放点击音效();
    玩家->*字段 += 增量;
    玩家->属性点 -= 1.0f;
}

void 数据链接::增加攻击() {
    花费属性点(&玩家属性::攻击, 0.5f);
}
void 数据链接::增加防御() {
    花费属性点(&玩家属性::防御, 0.5f);
}
void 数据链接::增加移速() {
    花费属性点(&玩家属性::移动速度, 0.2f);
}
void 数据链接::增加生命() {
    花费属性点(&玩家属性::最大生命, 0.5f);
}
void 数据链接::增加饥饿() {
    花费属性点(&玩家属性::最大饥饿值, 0.5f);
}
void 数据链接::增加恢复() {
    花费属性点(&玩家属性::恢复, 0.01f);
}
void 数据链接::增加腿力() {
    花费属性点(&玩家属性::跳跃力量, 0.2f);
}
void 数据链接::增加生活点() {
    花费属性点(&玩家属性::生活点, 0.2f);
}

void 数据链接::on_frame() {
    // The autosave's result came in at the end of an earlier frame (the engine delivers the writer's).
    if (自动存档已落盘 && !*自动存档已落盘 && ++自动存档等待帧数 >= 落盘期限帧数) 等待自动存档();
    if (自动存档已落盘 && *自动存档已落盘) 自动存档已落盘.reset();
    时间 += 平台::Time::delta();
    if (时间 < 保存时间 || 正在放置建筑()) return;
    自动存档();
    // The surplus over the interval is dropped: the next save is a whole interval away.
    时间 = 0.0f;
}

namespace {
// A saver of the autosave as a call that hands its file to the commit; empty without a saver.
template <class T> std::function<void(存档批次&)> 交出(T* 存档者) {
    if (!存档者) return {};
    return [存档者](存档批次& 批次) { 存档者->交出(批次); };
}
} // namespace

std::vector<数据链接::存档者> 数据链接::自动存档者(bool 作物成长) {
    // Every file of the set keeps the version it replaces as <name>.bak: a bad write or a damaged
    // disk block then costs one autosave of progress, not the game.
    // The fixed order: time, buildings, backpack, crops (growing one step first), chests, trees.
    auto* 作物 = 种植::单列.get();
    auto 作物交出 = 交出(作物);
    if (作物 && 作物成长)
        作物交出 = [作物](存档批次& 批次) {
            作物->成长一步();
            作物->交出(批次);
        };
    return {
        {"没有时钟，跳过时间数据", 交出(时间与季节系统.get())},
        {"没有建筑物管理器，跳过建筑物数据", 交出(建筑物管理器::单列.get())},
        {"没有背包，跳过背包数据", 交出(背包.get())},
        {"没有种植管理器，跳过种植数据", std::move(作物交出)},
        {"没有宝箱存档管理器，跳过宝箱数据", 交出(宝箱存档管理器.get())},
        // Only when a live tree spawner exists. The stones are not saved here.
        {nullptr, 交出(树木生成::单列.get())},
    };
}

void 数据链接::交出全部(bool 作物成长, 存档批次& 批次) {
    for (auto& 一个 : 自动存档者(作物成长)) {
        if (一个.交出)
            一个.交出(批次);
        else if (一个.缺少时)
            平台::Log::warn(std::string("自动存档：") + 一个.缺少时);
    }
}

std::vector<std::string> 数据链接::保存全部(bool 作物成长) {
    auto 结果 = std::make_shared<std::vector<std::string>>();
    存档批次 批次([结果](const std::vector<std::string>& 未能写入) { *结果 = 未能写入; });
    交出全部(作物成长, 批次);
    存档提交::并入(批次);
    批次.封口();
    // Everything the writer holds, this set last, is on disk (or failed) when the flush returns,
    // and the batch has heard of each file.
    平台::BackgroundWriter::get().flush();
    return *结果;
}

namespace {
std::string 连接(const std::vector<std::string>& 名称) {
    std::string 文本;
    for (const auto& n : 名称)
        文本 += (文本.empty() ? "" : "、") + n;
    return 文本;
}
} // namespace

void 数据链接::自动存档() {
    // A later set supersedes what of an earlier one still waits: its landing is the earlier one's too.
    自动存档已落盘 = std::make_shared<bool>(false);
    自动存档等待帧数 = 0;
    存档批次 批次([已落盘 = 自动存档已落盘](const std::vector<std::string>& 失败) {
        *已落盘 = true;
        if (失败.empty())
            平台::Log::info("自动存档完成");
        else
            平台::Log::error("自动存档失败，未能写入：" + 连接(失败));
    });
    交出全部(true, 批次);
    // Whatever else changed (the player, the stones) goes in the same commit.
    存档提交::并入(批次);
    批次.封口();
}

void 数据链接::等待自动存档() {
    平台::BackgroundWriter::get().flush();
    if (自动存档已落盘 && *自动存档已落盘) 自动存档已落盘.reset();
}

bool 数据链接::离开前存档(const std::string& 场合) {
    // A building still being placed is out of the backpack until it stands: it goes back first.
    if (auto* 建造 = 建造系统::单列.get()) 建造->离开前退还();
    const auto 失败 = 保存全部(false);
    if (失败.empty()) {
        平台::Log::info(场合 + "前的存档完成");
        return true;
    }
    平台::Log::error(场合 + "前的存档失败，未能写入：" + 连接(失败));
    return false;
}

void 数据链接::取消游戏的存档() {
    if (首次存档) stop_routine(首次存档);
    首次存档 = 0;
}

void 数据链接::提示信息() {
    start_routine(延迟隐藏());
}

namespace {
平台::Text* 提示框文本(const 平台::Handle<平台::Object>& 框) {
    if (!框) return nullptr;
    auto* 子级 = 框->find_child("文本");
    return 子级 ? 子级->get_component<平台::Text>() : nullptr;
}
} // namespace

void 数据链接::显示提示(const std::string& 文本) {
    if (auto* t = 提示框文本(物品信息提示框)) {
        t->set_text(文本);
    } else {
        平台::Log::warn("物品信息提示框没有\"文本\"子级：" + 文本);
    }
    提示信息();
}

std::string 数据链接::当前提示文本() const {
    auto* t = 提示框文本(物品信息提示框);
    return t ? t->text() : std::string();
}

平台::Routine 数据链接::延迟隐藏() {
    auto 框 = 物品信息提示框;
    if (框) 框->set_active(true);
    co_await 平台::WaitReal(0.5);
    if (框) 框->set_active(false);
}

平台::Routine 数据链接::游戏的存档(float 延迟时间) {
    co_await 平台::WaitGame(延迟时间);
    // A new game first commits its whole set, so that a continue right after the marker never mixes
    // this game with files left by an earlier one. A disk that refuses is asked again after 1, 2,
    // 4 … up to 30 seconds, and the log hears of it once, not at every try.
    float 等待 = 1.0f;
    bool 失败过 = false;
    for (;;) {
        // Not while a building is being placed: its item would be in neither file.
        while (正在放置建筑())
            co_await 平台::WaitGame(0.1f);
        if (保存全部(false).empty()) break;
        if (!失败过) 平台::Log::error("新游戏的首次存档失败，稍后重试");
        失败过 = true;
        co_await 平台::WaitGame(等待);
        等待 = std::min(等待 * 2.0f, 30.0f);
    }
    if (失败过) 平台::Log::info("新游戏的首次存档已完成");
    if (auto* 新游戏实例 = 新游戏::单列.get()) 新游戏实例->是否有存档 = true;
    平台::Preferences::set_int("存档", 1);
    if (!平台::Preferences::save()) 平台::Log::error("偏好设置保存失败");
    首次存档 = 0;
}
