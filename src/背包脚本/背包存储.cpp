#include "背包脚本/背包存储.h"

#include <algorithm>
#include <cstdint>

#include "平台/BackgroundWriter.h"
#include "平台/Log.h"
#include "平台/Storage.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"

std::string 背包存储::背包文件路径() {
    return 平台::Storage::save_dir() + "/背包数据.json";
}

void 背包存储::on_create() {
    存档路径 = 背包文件路径();
}

bool 背包存储::写入背包文件(const 背包数据& 数据, const std::string& 路径, 平台::Durability, bool 报告失败) {
    // Joins the next commit, which goes at once: it is the last word on the file, after anything
    // older the background writer still holds.
    return 存档批次::立即写入(路径, 平台::to_json(数据, 平台::Indent::Pretty),
                              [路径, 报告失败](bool 成功, const std::string& 原因) {
                                  if (成功)
                                      平台::Log::info("背包数据已保存：" + 路径);
                                  else if (报告失败)
                                      平台::Log::error("背包数据保存失败：" + 路径 + "（" + 原因 + "）");
                              });
}

void 背包存储::写入结果(bool 成功, const std::string& 原因) {
    if (成功) {
        平台::Log::info("背包数据已保存：" + 存档路径);
    } else if (!上次失败) {
        平台::Log::error("背包数据保存失败：" + 存档路径 + "（" + 原因 + "）");
    }
    上次失败 = !成功;
}

存档批次::内容 背包存储::存档内容(const std::vector<std::shared_ptr<物品>>& 背包物品) {
    if (存档路径.empty()) 存档路径 = 背包文件路径();
    背包数据 数据;
    数据.物品列表 = 保存形式(背包物品);
    // The line comes once the file has landed.
    auto 自身 = self();
    return {存档路径, 平台::to_json(数据, 平台::Indent::Pretty), [自身](bool 成功, const std::string& 原因) {
                if (auto* 存储 = 自身.get()) 存储->写入结果(成功, 原因);
            }};
}

bool 背包存储::保存背包数据(const std::vector<std::shared_ptr<物品>>& 背包物品, 平台::Durability) {
    return 存档批次::立即写入(存档内容(背包物品));
}

void 背包存储::交出(const std::vector<std::shared_ptr<物品>>& 背包物品, 存档批次& 批次) {
    批次.加入(存档内容(背包物品));
}

std::vector<std::shared_ptr<物品>>
背包存储::读取背包数据(const std::vector<std::shared_ptr<const 物品数据>>& 所有物品数据) {
    if (存档路径.empty()) 存档路径 = 背包文件路径();
    std::vector<std::shared_ptr<物品>> 结果;
    // A damaged file is kept aside as .corrupt so that the next save cannot destroy what is left of
    // it, and the previous version (.bak) is tried before the backpack starts empty.
    const auto 读到 =
        存档文件::读取(存档路径, "背包存档文件", [&](const 平台::Json& 根, const std::string& 来源) {
            return 读取条目(根, 来源, 所有物品数据, 结果);
        });
    if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("没有找到背包存档文件");
    if (读到 != 存档文件::读取结果::已使用) return {};
    平台::Log::info("背包数据已加载");
    return 结果;
}

std::optional<std::string>
背包存储::读取条目(const 平台::Json& 根, const std::string& 来源,
                   const std::vector<std::shared_ptr<const 物品数据>>& 所有物品数据,
                   std::vector<std::shared_ptr<物品>>& 结果) {
    if (!根.is_object()) return "顶层不是对象";
    auto 列表 = 根.find("物品列表");
    if (列表 == 根.end() || !列表->is_array()) return "缺少\"物品列表\"数组";

    int 跳过 = 0, 超出范围 = 0;
    for (const auto& 元素 : *列表) {
        const auto 名称 = 元素.is_object() ? 元素.find("物品名称") : 元素.end();
        const auto 数量 = 元素.is_object() ? 元素.find("数量") : 元素.end();
        if (!元素.is_object() || 名称 == 元素.end() || !名称->is_string() || 数量 == 元素.end()) {
            ++跳过;
            continue;
        }
        // A whole number of at least 0 (a float with no fraction counts); anything else is damage.
        const auto 个数 = 平台::detail::integral_clamped(*数量, 0, INT32_MAX);
        const bool 负数 = 数量->is_number() && 数量->get<double>() < 0.0;
        if (!个数 || 负数) {
            ++跳过;
            continue;
        }
        // An emptied stack (a reset leaves them) holds nothing to restore.
        if (*个数 == 0) continue;
        std::shared_ptr<const 物品数据> 定义;
        for (const auto& 数据 : 所有物品数据)
            if (数据 && 数据->名称 == 名称->get<std::string>()) {
                定义 = 数据;
                break;
            }
        if (!定义) {
            ++跳过;
            continue;
        }
        // A stack may stand above its 叠加上限 (98 + 5 makes 103), so only a count past the 32-bit
        // range, which the game's saturating sums never write, is damage: it was read as the largest.
        const std::int32_t 数目 = static_cast<std::int32_t>(*个数);
        if (数量->is_number() && 数量->get<double>() > static_cast<double>(INT32_MAX)) ++超出范围;
        const auto 装备 = 元素.find("是否装备");
        const bool 已装备 = 装备 != 元素.end() && 装备->is_boolean() && 装备->get<bool>();
        // Only equipment and torches are ever worn; a loot chest that was used carries the flag too.
        const bool 可装备 = 定义->类型 == 物品类型::装备 || 定义->类型 == 物品类型::火把;
        结果.push_back(std::make_shared<物品>(定义, 已装备 && 可装备, 数目));
    }
    if (跳过 > 0 || 超出范围 > 0) {
        std::string 细节;
        if (跳过 > 0) 细节 += "有 " + std::to_string(跳过) + " 个条目无法还原，已跳过";
        if (超出范围 > 0)
            细节 += std::string(跳过 > 0 ? "，" : "") + "有 " + std::to_string(超出范围) +
                    " 个条目的数量超出范围，已改为最大数量";
        存档文件::保留原文件(来源, "背包存档文件", 细节);
    }
    return std::nullopt;
}
