#include "脚本/存储/数据.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "平台/BackgroundWriter.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Storage.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace {

玩家数据 复制自(const 玩家属性& 玩家) {
    玩家数据 数据;
    数据.攻击 = 玩家.攻击;
    数据.最大攻击 = 玩家.最大攻击;
    数据.防御 = 玩家.防御;
    数据.最大防御 = 玩家.最大防御;
    数据.生命值 = 玩家.生命值;
    数据.最大生命 = 玩家.最大生命;
    数据.饥饿值 = 玩家.饥饿值;
    数据.最大饥饿值 = 玩家.最大饥饿值;
    数据.移动速度 = 玩家.移动速度;
    数据.最大移动 = 玩家.最大移动;
    数据.生活点 = 玩家.生活点;
    数据.恢复 = 玩家.恢复;
    数据.属性点 = 玩家.属性点;
    数据.已获得的属性 = 玩家.已获得的属性;
    return 数据;
}

// Bit for bit, as the text would be: a NaN equals the NaN written before it.
bool 同样(const std::optional<玩家数据>& 上次, const 玩家数据& 现在) {
    static_assert(sizeof(玩家数据) == 17 * sizeof(float), "只有浮点数、没有空隙，才能逐字节比较");
    return 上次 && std::memcmp(&*上次, &现在, sizeof 现在) == 0;
}

// One saved value: its key and the player's field it fills.
struct 存档字段 {
    const char* 键;
    float 玩家属性::*字段;
};
constexpr 存档字段 最大值字段[] = {
    {"最大攻击", &玩家属性::最大攻击}, {"最大防御", &玩家属性::最大防御},
    {"最大生命", &玩家属性::最大生命}, {"最大饥饿值", &玩家属性::最大饥饿值},
    {"最大移动", &玩家属性::最大移动},
};
constexpr 存档字段 当前值字段[] = {
    {"攻击", &玩家属性::攻击},
    {"防御", &玩家属性::防御},
    {"生命值", &玩家属性::生命值},
    {"饥饿值", &玩家属性::饥饿值},
    {"移动速度", &玩家属性::移动速度},
    {"生活点", &玩家属性::生活点},
    {"恢复", &玩家属性::恢复},
    {"属性点", &玩家属性::属性点},
    {"已获得的属性", &玩家属性::已获得的属性},
};

// Far beyond what levelling and equipment ever reach; a file holding more was not written by a game.
constexpr float k最大合理值 = 1.0e6f;

// Whether a game could have written v for 键: a maximum stays above 0 (the bars divide by it) and
// 最大生命 at 1 or more (health 0 is death); attack, defence, speed and regeneration are never
// negative (a negative 恢复 kills the player within a second of continuing); nothing of these
// passes the bound above.
bool 游戏能写出(std::string_view 键, float v) {
    const bool 是最大值 = 键.starts_with("最大");
    if (是最大值) {
        if (!(v > 0.0f) || v > k最大合理值) return false;
        return 键 != "最大生命" || v >= 1.0f;
    }
    if (键 == "攻击" || 键 == "防御" || 键 == "移动速度" || 键 == "恢复")
        return v >= 0.0f && v <= k最大合理值;
    return true;
}

} // namespace

std::string 玩家数据::文件路径() {
    return 平台::Storage::save_dir() + "/玩家数据.json";
}

bool 玩家数据::有未保存的变化(const 玩家属性& 玩家) {
    玩家数据 数据 = 复制自(玩家);
    数据.位置 = 平台::Vec3(0.0f);
    // While writes fail the file is handed over at every commit, so the news of the first success
    // arrives; a file someone removed is written again.
    return 玩家.保存失败 || !同样(玩家.上次保存的数据, 数据) || 文件路径() != 玩家.上次保存的路径 ||
           !平台::Storage::exists(玩家.上次保存的路径);
}

void 玩家数据::交出(玩家属性& 玩家, 存档批次& 批次) {
    玩家数据 数据 = 复制自(玩家);
    数据.位置 = 平台::Vec3(0.0f);
    const std::string 路径 = 文件路径();
    auto 玩家句柄 = 玩家.self();
    批次.加入(路径, 平台::to_json(数据, 平台::Indent::Compact),
              [玩家句柄, 路径](bool 成功, const std::string& 原因) {
                  auto* p = 玩家句柄.get();
                  if (!p) return;
                  // Handed over at every commit while it fails: report the first failure of a run.
                  if (!成功 && !p->保存失败)
                      平台::Log::error("玩家数据保存失败：" + 路径 + "（" + 原因 + "）");
                  p->保存失败 = !成功;
              });
    玩家.上次保存的数据 = 数据;
    玩家.上次保存的路径 = 路径;
}

void 玩家数据::存储玩家属性(玩家属性& 玩家) {
    玩家数据 数据 = 复制自(玩家);
    数据.位置 = 平台::Vec3(0.0f);
    const std::string 路径 = 文件路径();
    if (!玩家.保存失败 && 同样(玩家.上次保存的数据, 数据) && 路径 == 玩家.上次保存的路径 &&
        平台::Storage::exists(路径))
        return;
    // The text is taken when the commit goes, with the backpack of the same moment.
    auto 玩家句柄 = 玩家.self();
    存档提交::标记(路径, [玩家句柄](存档批次& 批次) {
        if (auto* p = 玩家句柄.get()) 交出(*p, 批次);
    });
}

void 玩家数据::加载玩家属性(玩家属性& 玩家) {
    const std::string 路径 = 文件路径();
    const auto 读到 =
        存档文件::读取(路径, "玩家数据文件", [&](const 平台::Json& 对象, const std::string& 来源) {
            if (!对象.is_object()) return std::optional<std::string>("顶层不是对象");
            // A key that is missing, or whose value is no usable float (a string, a number outside the
            // float range) or no value a game can reach, keeps the player's own value, which the
            // template set. Only the impossible values are reported.
            std::string 不可能的;
            auto 读入 = [&](const 存档字段& f) {
                const auto v = 存档文件::读浮点(对象, f.键);
                if (!v) return;
                if (!游戏能写出(f.键, *v)) {
                    不可能的 +=
                        (不可能的.empty() ? "" : "、") + std::string(f.键) + " = " + 对象.at(f.键).dump();
                    return;
                }
                玩家.*f.字段 = *v;
            };
            for (const auto& f : 最大值字段)
                读入(f);
            for (const auto& f : 当前值字段)
                读入(f);
            if (!不可能的.empty())
                存档文件::保留原文件(来源, "玩家数据文件",
                                     "有游戏写不出的值（" + 不可能的 + "），这些值改用默认值");
            // A continued game never holds health at 0 or below (death marks the game as gone before
            // anything else), so such a value is damage; taken as it is, it would end the game at once.
            if (!(玩家.生命值 > 0.0f)) {
                平台::Log::warn("玩家数据中的生命值不大于 0，按最大生命值恢复");
                玩家.生命值 = 玩家.最大生命;
            }
            return std::optional<std::string>();
        });
    if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("玩家数据文件不存在！");
    if (读到 != 存档文件::读取结果::已使用) 玩家.填充当前值();
}

void 重置游戏数据::重置方法() {
    平台::Preferences::set_int("存档", 0);
    if (auto* 新游戏实例 = 新游戏::单列.get()) 新游戏实例->是否有存档 = false;
    平台::Preferences::set_string("是否击败", "没有");
    // Persist at once: a crash right after a death must not bring the erased game back.
    if (!平台::Preferences::save()) 平台::Log::error("偏好设置保存失败");
    auto* 链接 = 数据链接::单列.get();
    if (链接) 链接->取消游戏的存档();
    if (链接 && 链接->背包) {
        // The emptied file is this game's last word: nothing of this scene writes the backpack again.
        链接->背包->停止保存();
        重(链接->背包->背包物品);
    } else {
        平台::Log::warn("没有找到背包，背包存档未重置");
    }
    // Death ends the game: what the background writer holds goes to disk now.
    平台::BackgroundWriter::get().flush();
}

void 重置游戏数据::重(const std::vector<std::shared_ptr<物品>>& 背包物品) {
    const std::string 路径 = 背包存储::背包文件路径();
    背包数据 数据;
    for (const auto& 格 : 背包物品) {
        if (!格 || !格->物品数据) continue;
        格->是否装备 = false;
        物品保存数据 条目;
        条目.物品名称 = 格->物品数据->名称;
        条目.数量 = 0;
        条目.是否装备 = false;
        条目.耐久度 = 0.0f;
        数据.物品列表.push_back(std::move(条目));
    }
    背包存储::写入背包文件(数据, 路径);
}
