/*
 * Keeps the list of placed buildings, stores it as JSON and puts the buildings back into the world
 * when a save is loaded. Loading runs from 读取记录, which checks the records and fills 建筑物数据, to
 * 创建建筑物, which needs that list and the parent object. Saving has two ways that share one content
 * builder: 保存建筑物数据 writes at once, while 记下变化 marks the file and lets 交出 add the content to a
 * batch.
 */
#include "脚本/建造系统/建筑物管理器.h"

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Storage.h"
#include "平台/Uuid.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/宝箱存档管理器.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/建造系统/建造系统.h"
#include "火堆.h"

namespace {

// Looks at the raw JSON because a filled record no longer shows that a coordinate was absent: a
// position with only x and y is refused instead of putting the building at z = 0.
bool 位置可用(const 平台::Json& 记录) {
    auto 位置 = 记录.find("位置");
    if (位置 == 记录.end() || !位置->is_object()) return false;
    for (const char* 轴 : {"x", "y", "z"}) {
        auto 值 = 位置->find(轴);
        if (值 == 位置->end() || !存档文件::是有效浮点(*值)) return false;
    }
    return true;
}

} // namespace

std::string 建筑物管理器::文件路径() {
    return 平台::Storage::save_dir() + "/建筑物数据.json";
}

void 建筑物管理器::on_create() {
    平台::claim_single(单列, this);
}

void 建筑物管理器::on_start() {
    auto* 新游戏实例 = 新游戏::单列.get();
    if (新游戏实例 && 新游戏实例->是否有存档) {
        加载建筑物数据();
        // The chest file is read only now, when every chest building exists again with its id.
        auto* 链接 = 数据链接::单列.get();
        if (链接 && 链接->宝箱存档管理器)
            链接->宝箱存档管理器->加载所有宝箱数据();
        else
            平台::Log::warn("没有宝箱存档管理器，宝箱不会被填回");
        return;
    }
    平台::Log::info("新游戏");
    // Writing the empty list replaces the file of an earlier game, whose buildings would otherwise
    // be loaded later.
    建筑物数据.clear();
    保存建筑物数据();
}

namespace {
// The text is made here, so the content holds the list as it stands at this call; later changes
// need another save. 报告 carries its own copy of the path because it can outlive this function.
存档批次::内容 建筑物存档(const std::vector<建筑物信息>& 建筑物数据, const std::string& 路径) {
    建筑物管理器::建筑物数据包装 包装(建筑物数据);
    auto 报告 = [路径](bool 成功, const std::string& 原因) {
        if (成功)
            平台::Log::info("建筑物数据已保存：" + 路径);
        else
            平台::Log::error("建筑物数据保存失败：" + 路径 + "（" + 原因 + "）");
    };
    return {路径, 平台::to_json(包装, 平台::Indent::Pretty), std::move(报告)};
}
} // namespace

bool 建筑物管理器::保存建筑物数据() {
    return 存档批次::立即写入(建筑物存档(建筑物数据, 文件路径()));
}

void 建筑物管理器::交出(存档批次& 批次) {
    批次.加入(建筑物存档(建筑物数据, 文件路径()));
}

void 建筑物管理器::记下变化() {
    // The callback holds a handle instead of this, so if the manager is gone when it runs, nothing
    // is added.
    auto 自身 = self();
    存档提交::标记(文件路径(), [自身](存档批次& 批次) {
        if (auto* m = 自身.get()) m->交出(批次);
    });
}

void 建筑物管理器::加载建筑物数据() {
    const std::string 路径 = 文件路径();
    // A damaged file is moved aside as .corrupt and its .bak tried; with neither usable it counts
    // as missing: the list stays as it is.
    const auto 读到 = 存档文件::读取(路径, "建筑物数据", [&](const 平台::Json& 根, const std::string& 来源) {
        return 读取记录(根, 来源);
    });
    if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("没有找到建筑物数据！");
    if (读到 != 存档文件::读取结果::已使用) return;
    auto* 父物体 = 平台::engine().find_by_name("建筑物父物体名称");
    建筑物父物体 = 平台::Handle<平台::Object>(父物体);
    创建建筑物();
}

// Returns the reason when the whole file is unusable, or nullopt when it is accepted. A bad record
// is dropped alone. 建筑物数据 is replaced only at the end, so a refused file leaves the old list
// untouched.
std::optional<std::string> 建筑物管理器::读取记录(const 平台::Json& 根, const std::string& 路径) {
    if (!根.is_object()) return "顶层不是对象";
    auto 列表 = 根.find("建筑物数据");
    if (列表 == 根.end() || !列表->is_array()) return "缺少\"建筑物数据\"数组";

    std::vector<建筑物信息> 读到;
    int 丢弃 = 0;
    for (const auto& 元素 : *列表) {
        建筑物信息 信息;
        if (!元素.is_object() || !平台::read_record(元素, 信息) || !位置可用(元素)) {
            平台::Log::warn("建筑物记录的位置无效，已丢弃：" +
                            (元素.is_object() ? 元素.dump() : std::string("?")));
            ++丢弃;
            continue;
        }
        if (auto 时间 = 元素.find("销毁时间"); 时间 != 元素.end() && !存档文件::是有效浮点(*时间)) {
            平台::Log::warn("建筑物记录的销毁时间无效，改为 300：" + 信息.建筑物ID);
            信息.销毁时间 = 300.0f;
        }
        // Without an id its chest could never find its contents again.
        if (信息.建筑物ID.empty()) {
            信息.建筑物ID = 平台::Uuid::v4();
            平台::Log::warn("建筑物记录没有ID，已补上：" + 信息.建筑物ID);
        }
        信息.自己.reset();
        读到.push_back(std::move(信息));
    }
    // A file that lost records keeps a copy of itself, since the next save rewrites it without them.
    if (丢弃 > 0)
        存档文件::保留原文件(路径, "建筑物数据", "丢弃了 " + std::to_string(丢弃) + " 条无效的建筑物记录");
    建筑物数据 = std::move(读到);
    return std::nullopt;
}

平台::Object* 建筑物管理器::获取建筑物预制体(const std::string& 类型) const {
    std::string 名称 = 类型;
    static const std::string 后缀 = "(Clone)";
    // Removes every occurrence, so "A(Clone)(Clone)" gives "A". Each pass shortens the name, which
    // ends the loop.
    for (auto i = 名称.find(后缀); i != std::string::npos; i = 名称.find(后缀))
        名称.erase(i, 后缀.size());
    auto* 建造 = 建造系统::单列.get();
    if (!建造) return nullptr;
    for (const auto& 模板 : 建造->建筑预制体)
        if (模板 && 模板->name() == 名称) return 模板.get();
    return nullptr;
}

void 建筑物管理器::创建建筑物() {
    // By reference, since the handle of the new object is written back into the list.
    for (auto& 信息 : 建筑物数据) {
        平台::Log::info(平台::format("创建建筑物，类型: {0}, 位置: {1}, ID: {2}", 信息.建筑物类型,
                                     平台::vec3_text(信息.位置), 信息.建筑物ID));
        auto* 模板 = 获取建筑物预制体(信息.建筑物类型);
        // The record stays in the list without an object, so the next save still contains it.
        if (!模板) {
            平台::Log::warn("没有找到类型为 " + 信息.建筑物类型 + " 的建筑物预制体");
            continue;
        }
        // A record holds no rotation, so each building comes back with the identity one.
        auto* 建筑 = 平台::engine().instantiate(模板, 信息.位置, 平台::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                建筑物父物体.get());
        信息.自己 = 平台::Handle<平台::Object>(建筑);
        // The campfire takes the record's id and remaining time before its start begins the countdown.
        if (auto* 火 = 建筑->get_component<火堆>()) {
            火->火堆ID = 信息.建筑物ID;
            火->销毁时间 = 信息.销毁时间;
        }
        if (auto* 箱 = 建筑->get_component<宝箱>()) 箱->唯一ID = 信息.建筑物ID;
    }
}
