#include "背包脚本/宝箱存档管理器.h"

#include <cstdint>

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Storage.h"
#include "平台/input/Input.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/背包.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/数据链接.h"
#include "脚本/建造系统/建筑物管理器.h"

void 宝箱存档表::存入(宝箱保存数据 新记录) {
    for (auto& r : 记录)
        if (r.唯一ID == 新记录.唯一ID) {
            r = std::move(新记录);
            return;
        }
    记录.push_back(std::move(新记录));
}

const 宝箱保存数据* 宝箱存档表::查找(const std::string& 唯一ID) const {
    for (const auto& r : 记录)
        if (r.唯一ID == 唯一ID) return &r;
    return nullptr;
}

std::string 宝箱存档管理器::文件路径() {
    return 平台::Storage::join(平台::Storage::save_dir(), "宝箱存档.json");
}

void 宝箱存档管理器::更新宝箱存档(const std::string& 唯一ID,
                                  const std::vector<std::shared_ptr<物品>>& 物品列表) {
    宝箱保存数据 记录;
    记录.唯一ID = 唯一ID;
    平台::Log::info("更新宝箱存档：" + 唯一ID);
    记录.物品列表 = 保存形式(物品列表);
    宝箱存档字典.存入(std::move(记录));
    // The file goes with the next commit, together with the backpack the goods came from.
    auto 自身 = self();
    存档提交::标记(文件路径(), [自身](存档批次& 批次) {
        if (auto* m = 自身.get()) m->交出(批次);
    });
}

namespace {
存档批次::内容 宝箱存档(const 宝箱存档表& 宝箱存档字典) {
    宝箱存档数据集合 集合;
    集合.宝箱列表 = 宝箱存档字典.全部();
    for (const auto& 记录 : 集合.宝箱列表) {
        平台::Log::info("宝箱ID: " + 记录.唯一ID);
        for (const auto& 条目 : 记录.物品列表)
            平台::Log::info(平台::format("  物品名称: {0}, 数量: {1}, 是否装备: {2}, 耐久度: {3}",
                                         条目.物品名称, 条目.数量, 平台::bool_text(条目.是否装备),
                                         条目.耐久度));
    }
    const std::string 路径 = 宝箱存档管理器::文件路径();
    auto 报告 = [路径, 数量 = 集合.宝箱列表.size()](bool 成功, const std::string& 原因) {
        if (!成功) {
            平台::Log::error("宝箱存档保存失败：" + 路径 + "（" + 原因 + "）");
            return;
        }
        平台::Log::info("宝箱存档已保存，宝箱数量：" + std::to_string(数量));
        平台::Log::info("宝箱存档路径：" + 路径);
    };
    return {路径, 平台::to_json(集合, 平台::Indent::Pretty), std::move(报告)};
}
} // namespace

bool 宝箱存档管理器::保存所有宝箱数据() {
    return 存档批次::立即写入(宝箱存档(宝箱存档字典));
}

void 宝箱存档管理器::交出(存档批次& 批次) {
    批次.加入(宝箱存档(宝箱存档字典));
}

void 宝箱存档管理器::加载所有宝箱数据() {
    const std::string 路径 = 文件路径();
    // A damaged file is kept aside as .corrupt, so the next save cannot silently destroy what is
    // left of it; the previous version (.bak) is tried before it counts as missing.
    const auto 读到 =
        存档文件::读取(路径, "宝箱存档文件",
                       [&](const 平台::Json& 根, const std::string& 来源) { return 读取宝箱(根, 来源); });
    if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("未找到宝箱存档文件：" + 路径);
    if (读到 == 存档文件::读取结果::已使用) 平台::Log::info("宝箱数据已加载：" + 路径);
}

namespace {

// The placed chest building whose id the record carries; none when the registry has no such one.
平台::Object* 找宝箱建筑(const 建筑物管理器* 注册表, const std::string& 唯一ID) {
    if (!注册表) return nullptr;
    for (const auto& 信息 : 注册表->建筑物数据)
        if (信息.建筑物ID == 唯一ID) {
            平台::Log::info("找到匹配的建筑物，唯一ID: " + 唯一ID);
            return 信息.自己.get();
        }
    return nullptr;
}

// The chest's stacks become the record's (条目 are its "物品列表" as read). A stack skipped for its
// count leaves the record too, so the next save does not write it again; one of an unknown item
// stays as read.
void 填回宝箱(宝箱& 箱, 宝箱保存数据& 记录, const 平台::Json& 条目, const 背包* 背包对象, int& 跳过,
              int& 改过) {
    箱.宝箱物品列表.clear();
    std::vector<物品保存数据> 留下;
    for (std::size_t i = 0; i < 记录.物品列表.size(); ++i) {
        auto& 物 = 记录.物品列表[i];
        auto 定义 = 背包对象 ? 背包对象->获取物品数据(物.物品名称) : nullptr;
        if (定义 && 物.数量 < 1) {
            平台::Log::warn("宝箱存档里的数量无效，跳过：" + 物.物品名称 + " " + std::to_string(物.数量));
            ++跳过;
            continue;
        }
        // A stack may stand above its 叠加上限 (a chest stack at the limit still takes a whole
        // stack), so only a count past the 32-bit range, which the game's saturating sums never
        // write, is damage: it was read as the largest count, which is said here.
        const auto& 原值 = 条目[i];
        const auto 数量值 = 原值.is_object() ? 原值.find("数量") : 原值.end();
        if (定义 && 数量值 != 原值.end() && 数量值->is_number() &&
            数量值->get<double>() > static_cast<double>(INT32_MAX)) {
            平台::Log::warn("宝箱存档里的数量超出范围，改为 " + std::to_string(物.数量) + "：" + 物.物品名称 +
                            " " + 数量值->dump());
            ++改过;
        }
        if (定义) {
            箱.宝箱物品列表.push_back(std::make_shared<物品>(定义, false, 物.数量));
            物.是否装备 = false;
        }
        留下.push_back(std::move(物));
    }
    记录.物品列表 = std::move(留下);
}

} // namespace

std::optional<std::string> 宝箱存档管理器::读取宝箱(const 平台::Json& 根, const std::string& 路径) {
    if (!根.is_object()) return "顶层不是对象";
    auto 列表 = 根.find("宝箱列表");
    if (列表 == 根.end() || !列表->is_array()) return "缺少\"宝箱列表\"数组";

    auto* 链接 = 数据链接::单列.get();
    const 背包* 背包对象 = 链接 ? 链接->背包.get() : nullptr;
    if (!背包对象) 平台::Log::warn("没有背包，无法识别宝箱里的物品");
    auto* 注册表 = 建筑物管理器::单列.get();

    宝箱存档字典.clear();
    int 跳过 = 0, 改过 = 0;
    for (const auto& 元素 : *列表) {
        宝箱保存数据 记录;
        if (!元素.is_object() || !平台::read_record(元素, 记录) || 记录.唯一ID.empty()) {
            ++跳过;
            continue;
        }
        平台::Log::info("宝箱ID: " + 记录.唯一ID);
        const auto 物品键 = 元素.find("物品列表");
        if (物品键 == 元素.end() || !物品键->is_array()) {
            宝箱存档字典.存入(std::move(记录));
            continue;
        }

        平台::Object* 建筑 = 找宝箱建筑(注册表, 记录.唯一ID);
        auto* 箱 = 建筑 ? 建筑->get_component<宝箱>() : nullptr;
        if (!建筑 || !箱) {
            for (std::size_t i = 0; i < 记录.物品列表.size(); ++i)
                平台::Log::info(建筑 ? "空" : "没有东西");
        } else {
            填回宝箱(*箱, 记录, *物品键, 背包对象, 跳过, 改过);
        }
        宝箱存档字典.存入(std::move(记录));
    }
    // The file as it was stays beside the next save, which writes it without what was skipped and
    // with the counts that were changed.
    if (跳过 > 0 || 改过 > 0) {
        std::string 细节;
        if (跳过 > 0) 细节 += "跳过了 " + std::to_string(跳过) + " 条无法使用的记录或物品";
        if (改过 > 0)
            细节 += std::string(跳过 > 0 ? "，" : "") + "有 " + std::to_string(改过) +
                    " 堆物品的数量超出范围，已改为最大数量";
        存档文件::保留原文件(路径, "宝箱存档文件", 细节);
    }
    return std::nullopt;
}

void 宝箱存档管理器::on_frame() {
    if (!开发者模式) return;
    auto& 输入 = 平台::Input::get();
    const bool 保存 = 输入.key_released(平台::Key::F5);
    const bool 重读 = 输入.key_released(平台::Key::F9);
    if (!保存 && !重读) return;
    // The whole set, never the chest file alone: a chest saved or reloaded apart from the backpack
    // it traded with would lose or double what went between them. A reload therefore saves first,
    // so it can only bring back what is in the chests now.
    auto* 链接 = 数据链接::单列.get();
    if (链接) {
        const auto 失败 = 链接->保存全部(false);
        if (!失败.empty()) {
            平台::Log::error("开发者存档失败，不重读宝箱");
            return;
        }
        平台::Log::info("开发者存档完成");
    } else if (保存) {
        保存所有宝箱数据();
    }
    if (重读 && 链接) 加载所有宝箱数据();
}
