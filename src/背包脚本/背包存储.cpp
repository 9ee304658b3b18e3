#include "背包脚本/背包存储.h"

#include "平台/Log.h"
#include "平台/Storage.h"

std::string 背包存储::背包文件路径() {
    return 平台::Storage::save_dir() + "/背包数据.json";
}

void 背包存储::on_create() {
    存档路径 = 背包文件路径();
}

bool 背包存储::写入背包文件(const 背包数据& 数据, const std::string& 路径) {
    if (!平台::Storage::write_text(路径, 平台::to_json(数据, 平台::Indent::Pretty))) {
        平台::Log::error("背包数据保存失败：" + 路径 + "（" + 平台::Storage::last_error() + "）");
        return false;
    }
    平台::Log::info("背包数据已保存：" + 路径);
    return true;
}

bool 背包存储::保存背包数据(const std::vector<std::shared_ptr<物品>>& 背包物品) {
    if (存档路径.empty()) 存档路径 = 背包文件路径();
    背包数据 数据;
    for (const auto& 格 : 背包物品) {
        if (!格 || !格->物品数据) continue;
        物品保存数据 条目;
        条目.物品名称 = 格->物品数据->名称;
        条目.数量 = 格->数量;
        条目.是否装备 = 格->是否装备;
        条目.耐久度 = 格->耐久度;
        数据.物品列表.push_back(std::move(条目));
    }
    return 写入背包文件(数据, 存档路径);
}

std::vector<std::shared_ptr<物品>>
背包存储::读取背包数据(const std::vector<std::shared_ptr<const 物品数据>>& 所有物品数据) {
    if (存档路径.empty()) 存档路径 = 背包文件路径();
    std::vector<std::shared_ptr<物品>> 结果;
    if (!平台::Storage::exists(存档路径)) {
        平台::Log::info("没有找到背包存档文件");
        return 结果;
    }
    auto 文本 = 平台::Storage::read_text(存档路径);
    if (!文本) {
        平台::Log::error("无法读取背包存档文件：" + 存档路径 + "（" + 平台::Storage::last_error() + "）");
        return 结果;
    }
    // A damaged file is kept aside as .corrupt so that the next save cannot destroy what is left of it.
    auto 损坏 = [&](const std::string& 原因) {
        平台::Storage::move_aside_corrupt(存档路径);
        平台::Log::error("背包存档文件已损坏，已移至 " + 存档路径 + ".corrupt：" + 原因);
        return std::vector<std::shared_ptr<物品>>{};
    };
    auto 解析 = 平台::parse_json(*文本);
    if (!解析) return 损坏(解析.error);
    const 平台::Json& 根 = *解析.value;
    if (!根.is_object()) return 损坏("顶层不是对象");
    auto 列表 = 根.find("物品列表");
    if (列表 == 根.end() || !列表->is_array()) return 损坏("缺少\"物品列表\"数组");

    for (const auto& 元素 : *列表) {
        物品保存数据 条目;
        if (!平台::read_record(元素, 条目)) continue;
        // A count that is missing, not a whole number or not positive leaves nothing to restore.
        if (条目.数量 <= 0) continue;
        std::shared_ptr<const 物品数据> 定义;
        for (const auto& 数据 : 所有物品数据)
            if (数据 && 数据->名称 == 条目.物品名称) {
                定义 = 数据;
                break;
            }
        if (!定义) continue;
        // Only equipment and torches are ever worn; an old file may carry the flag on anything else.
        const bool 可装备 = 定义->类型 == 物品类型::装备 || 定义->类型 == 物品类型::火把;
        结果.push_back(std::make_shared<物品>(定义, 条目.是否装备 && 可装备, 条目.数量));
    }
    平台::Log::info("背包数据已加载");
    return 结果;
}
