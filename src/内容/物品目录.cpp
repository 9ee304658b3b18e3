/*
 * Finds the item data file, parses it into one process-wide list of shared definitions, and
 * answers lookups from that list. The first call to 全部 triggers loading, and 显示名 goes through it
 * too, so callers need no explicit 加载. Loading resolves the path, replaces the list, then runs the
 * consistency checks. These gather findings in one 检查记录 whose name index has to be filled before
 * the later checks consult it. Findings are logged and returned but don't remove an item or make
 * loading fail.
 */
#include "内容/物品目录.h"

#include <filesystem>
#include <map>

#include "平台/Log.h"
#include "平台/Platform.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"

namespace 内容 {
namespace {

// A function-local static is built on first use, so the list exists even if another file's static
// initialiser asks for it.
物品目录::定义列表& 目录() {
    static 物品目录::定义列表 列表;
    return 列表;
}
// Kept apart from the list being empty: after a failed load the flag is still set, so 全部 doesn't
// go back to the disk on each call.
bool& 已加载() {
    static bool 是 = false;
    return 是;
}

std::filesystem::path 可执行文件目录() {
    // A page has no executable file: its data holds the assets at /assets.
    if constexpr (平台::kWebBuild) return "/";
    // The error_code overload doesn't throw; where the link can't be read, the empty path makes
    // 资源目录 skip the candidates based on the executable.
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p.parent_path();
}

} // namespace

std::string 物品目录::资源目录() {
    namespace fs = std::filesystem;
    std::vector<fs::path> 候选;
    // With the program at /usr/bin/linye the candidates are /usr/bin/assets, /usr/assets and
    // /usr/share/linye/assets, in that order; the first one holding the data file wins.
    if (auto 目录 = 可执行文件目录(); !目录.empty()) {
        候选.push_back(目录 / "assets");
        候选.push_back(目录.parent_path() / "assets");
        // Where `cmake --install` and the Debian package put them: <prefix>/bin/linye beside <prefix>/share.
        候选.push_back(目录.parent_path() / "share" / "linye" / "assets");
    }
#ifdef LINYE_SOURCE_DIR
    候选.push_back(平台::Storage::to_path(LINYE_SOURCE_DIR) / "assets");
#endif
    for (auto& p : 候选) {
        std::error_code ec;
        if (fs::is_regular_file(p / "物品数据.json", ec)) return 平台::Storage::from_path(p);
    }
    // Nothing matched, so the last candidate is returned anyway and the later read fails with a
    // concrete path in the log.
    return 候选.empty() ? std::string("assets") : 平台::Storage::from_path(候选.back());
}

std::string 物品目录::文件路径() {
    return 资源目录() + "/物品数据.json";
}

// A missing file, a parse error and a top level that isn't an array all log an error and give an
// empty list, so the caller can't tell them from an empty array.
物品目录::定义列表 物品目录::读取(const std::string& 路径) {
    定义列表 结果;
    auto 文本 = 平台::Storage::read_text(路径);
    if (!文本) {
        平台::Log::error("找不到物品数据文件：" + 路径);
        return 结果;
    }
    auto 解析 = 平台::parse_json(*文本);
    if (!解析 || !解析.value->is_array()) {
        平台::Log::error("物品数据文件无法使用：" + 路径 + "（" +
                         (解析 ? std::string("顶层不是数组") : 解析.error) + "）");
        return 结果;
    }
    int 序号 = 0;
    for (const auto& 元素 : *解析.value) {
        // Counted before the record is read, so the logged number is the 1-based position in the
        // file, skipped entries included.
        ++序号;
        auto 定义 = std::make_shared<物品数据>();
        if (!平台::read_record(元素, *定义)) {
            平台::Log::error("物品数据第 " + std::to_string(序号) + " 项不是对象，已跳过");
            continue;
        }
        结果.push_back(std::move(定义));
    }
    return 结果;
}

// The old list is replaced before the result is known: a failed reload leaves the catalogue empty
// and returns false. Findings from 检查 don't affect the return value.
bool 物品目录::加载() {
    const std::string 路径 = 文件路径();
    目录() = 读取(路径);
    已加载() = true;
    if (目录().empty()) return false;
    平台::Log::info("物品数据已加载：" + std::to_string(目录().size()) + " 种物品（" + 路径 + "）");
    检查(目录());
    return true;
}

const 物品目录::定义列表& 物品目录::全部() {
    if (!已加载()) 加载();
    return 目录();
}

// Linear search where the first match wins; an unknown name comes back unchanged, so the caller
// still has text to show.
std::string 物品目录::显示名(const std::string& 名称) {
    for (const auto& d : 全部())
        if (d && d->名称 == 名称) return d->显示名();
    return 名称;
}

namespace {

// The findings of one check: each is logged as a warning and kept, and the definitions by name.
struct 检查记录 {
    std::vector<std::string> 问题;
    // Borrowed pointers into the definitions being checked; that list has to outlive this record.
    std::map<std::string, const 物品数据*> 按名称;

    void 报告(const std::string& 文本) {
        平台::Log::warn("物品数据检查：" + 文本);
        问题.push_back(文本);
    }
    const 物品数据* 找(const std::string& 名称) const {
        auto it = 按名称.find(名称);
        return it == 按名称.end() ? nullptr : it->second;
    }
};

void 按名称登记(const 物品目录::定义列表& 定义, 检查记录& 记录) {
    for (const auto& d : 定义) {
        if (!d) continue;
        if (d->名称.empty()) {
            记录.报告("有物品没有名称");
            continue;
        }
        // emplace keeps the first entry, so with a repeated name later lookups see the first
        // definition and the others are only reported.
        if (!记录.按名称.emplace(d->名称, d.get()).second) 记录.报告("名称重复：" + d->名称);
    }
}

// Two items the player reads alike cannot be told apart in the backpack.
void 检查显示名(const 物品目录::定义列表& 定义, 检查记录& 记录) {
    std::map<std::string, const 物品数据*> 按显示名;
    for (const auto& d : 定义) {
        if (!d || d->名称.empty()) continue;
        const auto 已有 = 按显示名.emplace(d->显示名(), d.get());
        // Entries sharing the same name are passed over here, because 按名称登记 has already reported
        // them as duplicates.
        if (!已有.second && 已有.first->second->名称 != d->名称)
            记录.报告("显示名称与其他物品相同：" + d->名称 + "（" + d->显示名() + "）");
    }
}

// Names the components look up, with the kind (and slot) their rules force.
void 检查需要的物品(检查记录& 记录) {
    // The two flags say whether the field after each counts; where a flag is false, the {} is only
    // a filler and is never compared.
    struct 需要的物品 {
        const char* 名称;
        bool 限定类型;
        物品类型 类型;
        bool 限定部位;
        装备部位 部位;
    };
    const 需要的物品 需要[] = {
        {"木塔", true, 物品类型::建筑物, false, {}},
        {"木火堆", true, 物品类型::建筑物, false, {}},
        {"木墙", true, 物品类型::建筑物, false, {}},
        {"木宝箱", true, 物品类型::建筑物, false, {}},
        {"照明塔", true, 物品类型::建筑物, false, {}},
        {"熔炉", true, 物品类型::建筑物, false, {}},
        {"木甲", true, 物品类型::装备, true, 装备部位::铠甲},
        {"木盔", true, 物品类型::装备, true, 装备部位::头},
        {"木刀", true, 物品类型::装备, true, 装备部位::武器},
        {"暗黑之刃", true, 物品类型::装备, true, 装备部位::武器},
        {"火把", true, 物品类型::火把, true, 装备部位::武器},
        {"货币", true, 物品类型::货币, false, {}},
        {"木头", false, {}, false, {}},
        {"橡胶", false, {}, false, {}},
        {"碎石", false, {}, false, {}},
        {"无形刀", false, {}, false, {}},
        {"地狱石", false, {}, false, {}},
        {"金丹", false, {}, false, {}},
        {"普通药水", false, {}, false, {}},
    };
    for (const auto& n : 需要) {
        const 物品数据* d = 记录.找(n.名称);
        if (!d) {
            记录.报告(std::string("缺少物品：") + n.名称);
            continue;
        }
        if (n.限定类型 && d->类型 != n.类型) 记录.报告(std::string("类型不符：") + n.名称);
        if (n.限定部位 && d->装备类型 != n.部位) 记录.报告(std::string("装备部位不符：") + n.名称);
    }
    // Crafting materials are taken with 使用物品, which only lowers consumables.
    for (const char* 材料 : {"木头", "橡胶", "碎石", "无形刀", "地狱石", "金丹"})
        if (const 物品数据* d = 记录.找(材料); d && !d->是否消耗品)
            记录.报告(std::string("材料必须是消耗品：") + 材料);
    // As with the materials above, a missing item is passed over quietly because the table loop
    // has already reported it.
    if (const 物品数据* d = 记录.找("普通药水"); d && !d->是否消耗品) 记录.报告("普通药水必须是消耗品");
}

// Every enumeration within its values, and counts and prices that make sense.
void 检查取值(const 物品数据& d, 检查记录& 记录) {
    const std::string& 名 = d.名称;
    // Compared as an integer so that a value outside the named enumerators can be caught.
    const int 类型值 = static_cast<int>(d.类型);
    if (类型值 < 0 || 类型值 > 8) 记录.报告("类型超出范围：" + 名);
    if (static_cast<int>(d.装备类型) < 0 || static_cast<int>(d.装备类型) > 2)
        记录.报告("装备部位超出范围：" + 名);
    if (static_cast<int>(d.当前食物类型) < 0 || static_cast<int>(d.当前食物类型) > 2)
        记录.报告("食物类型超出范围：" + 名);
    if (static_cast<int>(d.宝箱当前等介) < 0 || static_cast<int>(d.宝箱当前等介) > 5)
        记录.报告("宝箱等级超出范围：" + 名);
    if (d.叠加上限 < 1) 记录.报告("叠加上限必须至少为 1：" + 名);
    if (d.需要价格 < 0) 记录.报告("价格不能为负：" + 名);
}

// What the rules of the item's kind need of it. True for a loot chest of the grade that opens.
bool 检查种类规则(const 物品数据& d, int 建筑预制体数量, 检查记录& 记录) {
    const std::string& 名 = d.名称;
    bool 普通宝箱 = false;
    const bool 是装备 = d.类型 == 物品类型::装备 || d.类型 == 物品类型::火把;
    if (是装备) {
        if (d.是否消耗品) 记录.报告("装备和火把不能是消耗品：" + 名);
        if (d.叠加上限 != 1) 记录.报告("装备和火把的叠加上限必须为 1：" + 名);
        // Only the weapon slot is held to zero; armour and helmets may carry defence and life.
        if (d.装备类型 == 装备部位::武器 && (d.防御 != 0.0f || d.生命 != 0.0f))
            记录.报告("武器和火把的防御与生命必须为 0：" + 名);
    }
    if (d.类型 == 物品类型::建筑物 || d.类型 == 物品类型::可种植) {
        if (!d.是否消耗品) 记录.报告("建筑物和可种植物品必须是消耗品：" + 名);
        // Valid indices run from 0 to the count minus one: with a count of 5, index 4 passes and 5
        // is reported.
        if (d.建筑物的索引 < 0 || d.建筑物的索引 >= 建筑预制体数量) 记录.报告("建筑物的索引无效：" + 名);
    }
    if (d.类型 == 物品类型::货币 && !d.是否消耗品) 记录.报告("货币必须是消耗品：" + 名);
    if (d.类型 == 物品类型::宝箱) {
        if (!d.是否消耗品) 记录.报告("宝箱必须是消耗品：" + 名);
        if (d.宝箱当前等介 == 宝箱等介::普通)
            普通宝箱 = true;
        else
            记录.报告("宝箱只有普通等级能打开：" + 名);
        if (d.叠加上限 != 99) 记录.报告("宝箱的叠加上限应为 99：" + 名);
    }
    if (d.当前食物类型 == 食物类型::可考) {
        if (!d.是否消耗品) 记录.报告("可烤的食物必须是消耗品：" + 名);
        // The cooked item is found purely by name, by putting 考 in front: 玉米 would need an item
        // called 考玉米. That result must not be cookable itself, or it would in turn demand 考考玉米.
        const 物品数据* 熟 = 记录.找("考" + 名);
        if (!熟)
            记录.报告("缺少烤制后的物品：考" + 名);
        else if (熟->当前食物类型 == 食物类型::可考)
            记录.报告("烤制后的物品不能再烤：考" + 名);
    }
    return 普通宝箱;
}

} // namespace

// 按名称登记 has to run first, since the required-item and cooking checks look names up in its index;
// run earlier, they would report existing items as missing.
std::vector<std::string> 物品目录::检查(const 定义列表& 定义, int 建筑预制体数量) {
    检查记录 记录;
    按名称登记(定义, 记录);
    检查显示名(定义, 记录);
    检查需要的物品(记录);
    bool 有普通宝箱 = false;
    for (const auto& p : 定义) {
        // Unnamed entries were reported during registration, and the messages below identify an
        // item by its name.
        if (!p || p->名称.empty()) continue;
        检查取值(*p, 记录);
        if (检查种类规则(*p, 建筑预制体数量, 记录)) 有普通宝箱 = true;
    }
    if (!有普通宝箱) 记录.报告("没有普通等级的宝箱物品");
    // Build mode places these crop templates from plantable items.
    int 可种植数 = 0;
    // Counts entries rather than distinct names, so a duplicated plantable item counts twice
    // towards the three.
    for (const auto& p : 定义)
        if (p && p->类型 == 物品类型::可种植) ++可种植数;
    if (可种植数 < 3) 记录.报告("可种植物品不足三种（玉米苗、树、石头）");
    // A member of a local object isn't moved implicitly on return; without std::move the vector
    // would be copied.
    return std::move(记录.问题);
}

} // namespace 内容
