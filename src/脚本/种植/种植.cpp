/*
 * Keeps planted crops as records in a growing and a matured list, ties each record to its object
 * in the world and stores both lists as JSON. On start a continued game reads the file and
 * rebuilds the objects; otherwise both lists are emptied and saved. Growth moves records from the
 * first list to the second, and a harvest removes them from either. The same content can be
 * written at once or handed to a batch.
 */
#include "脚本/种植/种植.h"

#include <cmath>

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Storage.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/新游戏.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/建造系统/建造系统.h"

namespace {

const char* const k文件名 = "种植数据.json";

// All three axes must be readable; one bad axis rejects the whole vector.
std::optional<平台::Vec3> 读向量(const 平台::Json& 记录, const char* 键) {
    auto it = 记录.find(键);
    if (it == 记录.end() || !it->is_object()) return std::nullopt;
    平台::Vec3 v;
    for (int i = 0; i < 3; ++i) {
        auto 值 = 存档文件::读浮点(*it, i == 0 ? "x" : i == 1 ? "y" : "z");
        if (!值) return std::nullopt;
        v[i] = *值;
    }
    return v;
}

// A list key of the file: none when it is missing (the list stays as it was), else its usable records.
std::optional<std::vector<种植信息>> 读列表(const 平台::Json& 根, const char* 键, int& 丢弃, int& 修正) {
    auto it = 根.find(键);
    if (it == 根.end()) return std::nullopt;
    std::vector<种植信息> 列表;
    if (!it->is_array()) {
        平台::Log::warn(std::string("种植数据的\"") + 键 + "\"不是数组，按空列表处理");
        ++丢弃;
        return 列表;
    }
    for (const auto& 元素 : *it) {
        auto 位置 = 元素.is_object() ? 读向量(元素, "位置") : std::nullopt;
        // An element that is no object gets end() here, so the check below drops it without
        // looking inside.
        auto 类型 = 元素.is_object() ? 元素.find("建筑物类型") : 元素.end();
        if (!位置 || 类型 == 元素.end() || !类型->is_string()) {
            平台::Log::warn("种植记录的位置或类型无效，已丢弃：" + 元素.dump());
            ++丢弃;
            continue;
        }
        auto 缩放 = 读向量(元素, "缩放");
        // The negated test also catches NaN. One bad axis replaces all three: (0.5, 0, 0.5)
        // becomes 0.3 on each, and the record is kept.
        if (!缩放 || !(缩放->x > 0.0f && 缩放->y > 0.0f && 缩放->z > 0.0f)) {
            平台::Log::warn("种植记录的缩放无效，改为 0.3：" + 类型->get<std::string>());
            缩放 = 平台::Vec3(种植::初始缩放);
            ++修正;
        }
        列表.emplace_back(*位置, 类型->get<std::string>(), *缩放);
    }
    return 列表;
}

} // namespace

std::string 种植::文件路径() {
    return 平台::Storage::join(平台::Storage::save_dir(), k文件名);
}

std::string 种植::旧文件路径() {
    return 平台::Storage::save_dir() + k文件名;
}

void 种植::on_create() {
    平台::claim_single(单列, this);
}

void 种植::on_start() {
    auto* 新游戏实例 = 新游戏::单列.get();
    if (新游戏实例 && 新游戏实例->是否有存档) {
        加载种植();
        return;
    }
    // Saving the empty lists at once keeps crops of an earlier game from being loaded later.
    种植列表.clear();
    成熟列表.clear();
    保存信息();
}

namespace {
存档批次::内容 种植存档(const 种植& 管理) {
    种植::种植数据包装 包装{管理.种植列表, 管理.成熟列表};
    std::string 文本 = 平台::to_json(包装, 平台::Indent::Pretty);
    const std::string 路径 = 种植::文件路径();
    // The whole lists: a debug line, as every line that carries a file's contents.
    auto 报告 = [路径, 内容 = 文本](bool 成功, const std::string& 原因) {
        if (成功)
            平台::Log::debug("种植数据已保存到: " + 内容);
        else
            平台::Log::error("种植数据保存失败：" + 路径 + "（" + 原因 + "）");
    };
    // The report holds its own copy of the text, so the original can be moved out here.
    return {路径, std::move(文本), std::move(报告)};
}
} // namespace

bool 种植::保存信息() {
    return 存档批次::立即写入(种植存档(*this));
}

void 种植::交出(存档批次& 批次) {
    批次.加入(种植存档(*this));
}

std::optional<std::string> 种植::读取(const 平台::Json& 根, const std::string& 路径) {
    // Returns before either list is touched, so an unusable root changes nothing.
    if (!根.is_object()) return "顶层不是对象";
    int 丢弃 = 0, 修正 = 0;
    auto 生长中 = 读列表(根, "种植列表", 丢弃, 修正);
    auto 成熟 = 读列表(根, "成熟列表", 丢弃, 修正);
    if (丢弃 + 修正 > 0)
        存档文件::保留原文件(路径, "种植数据",
                             "丢弃了 " + std::to_string(丢弃) + " 条、修正了 " + std::to_string(修正) +
                                 " 条种植记录");
    if (生长中) 种植列表 = std::move(*生长中);
    if (成熟) 成熟列表 = std::move(*成熟);
    return std::nullopt;
}

void 种植::加载种植() {
    // A damaged file is set aside and its .bak tried; with neither usable it counts as missing.
    auto 使用 = [this](const 平台::Json& 根, const std::string& 来源) { return 读取(根, 来源); };
    const std::string 路径 = 文件路径();
    if (存档文件::读取(路径, "种植数据", 使用) != 存档文件::读取结果::已使用) {
        // Older versions wrote the file beside the save directory; its crops move in with the next save.
        const std::string 旧路径 = 旧文件路径();
        // When both paths are equal, the file that was just refused is not read a second time.
        if (旧路径 == 路径 || 存档文件::读取(旧路径, "种植数据", 使用) != 存档文件::读取结果::已使用) {
            平台::Log::warn("没有找到建筑物数据！");
            return;
        }
        平台::Log::info("种植数据已从旧位置迁移：" + 旧路径 + " → " + 路径);
    }
    创建建筑物();
}

// Records carry the object's name, templates the bare one, so every "(Clone)" is cut out before
// comparing: "A(Clone)" finds the template "A".
平台::Object* 种植::获取种植物预制体(const std::string& 类型) const {
    std::string 名称 = 类型;
    static const std::string 后缀 = "(Clone)";
    for (auto i = 名称.find(后缀); i != std::string::npos; i = 名称.find(后缀))
        名称.erase(i, 后缀.size());
    auto* 建造 = 建造系统::单列.get();
    if (!建造) return nullptr;
    for (const auto& 模板 : 建造->建筑预制体)
        if (模板 && 模板->name() == 名称) return 模板.get();
    return nullptr;
}

void 种植::创建建筑物() {
    auto* 注册表 = 建筑物管理器::单列.get();
    for (auto* 列表 : {&种植列表, &成熟列表}) {
        for (auto& 信息 : *列表) {
            平台::Log::info(平台::format("创建建筑物，类型: {0}, 位置: {1}", 信息.建筑物类型, 信息.位置));
            auto* 模板 = 获取种植物预制体(信息.建筑物类型);
            if (!模板) {
                平台::Log::warn("没有找到类型为 " + 信息.建筑物类型 + " 的建筑物预制体");
                // The record stays in its list without an object, so it still grows and is saved
                // again.
                continue;
            }
            auto* 父物体 = 注册表 ? 注册表->建筑物父物体.get() : nullptr;
            auto* 作物 =
                平台::engine().instantiate(模板, 信息.位置, 平台::Quat(1.0f, 0.0f, 0.0f, 0.0f), 父物体);
            作物->set_local_scale(信息.缩放);
            // Written through the reference into the list itself; growth and harvest reach the
            // object by this handle.
            信息.自己 = 平台::Handle<平台::Object>(作物);
        }
    }
}

bool 种植::植物成长() {
    成长一步();
    return 保存信息();
}

void 种植::成长一步() {
    // Each growing record exactly once: a maturing one leaves the list without the next being skipped.
    std::vector<种植信息> 仍在生长;
    仍在生长.reserve(种植列表.size());
    for (auto& 信息 : 种植列表) {
        // From 0.3 a crop needs 44 steps: after 43 it is at about 0.995, after 44 at about 1.011,
        // which passes the limit of 1. The scale is not clamped.
        信息.缩放 += 平台::Vec3(每步成长);
        if (auto* 作物 = 信息.自己.get()) 作物->set_local_scale(信息.缩放);
        if (信息.缩放.x >= 成熟缩放)
            成熟列表.push_back(std::move(信息));
        else
            仍在生长.push_back(std::move(信息));
    }
    // The records left behind in the old list were moved from, so it must be replaced as a whole.
    种植列表 = std::move(仍在生长);
}

bool 种植::移除记录(const 平台::Object* 作物) {
    if (!作物) return false;
    for (auto* 列表 : {&种植列表, &成熟列表})
        for (auto it = 列表->begin(); it != 列表->end(); ++it)
            if (it->自己.id() == 作物->id()) {
                // Erasing invalidates the iterator, so the function returns without continuing the
                // loop.
                列表->erase(it);
                记下变化();
                return true;
            }
    return false;
}

void 种植::记下变化() {
    // The callback may run after this object is gone, so it holds a handle and checks it instead
    // of capturing this. The lists are turned into text when it runs, so changes made after the
    // mark are included.
    auto 自身 = self();
    存档提交::标记(文件路径(), [自身](存档批次& 批次) {
        if (auto* m = 自身.get()) m->交出(批次);
    });
}
