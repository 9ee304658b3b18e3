// The attributes file "玩家数据.json" as a continue reads it (玩家数据::加载玩家属性) into the game
// scene's character. Every value that comes back is finite, the maxima and the health above 0;
// saving the attributes and reading them back gives the same values without a complaint.
#include "模糊测试工具.h"

#include <cmath>
#include <filesystem>
#include <iterator>

#include "平台/BackgroundWriter.h"
#include "平台/Engine.h"
#include "平台/Format.h"
#include "平台/Object.h"
#include "平台/Storage.h"
#include "脚本/存储/数据.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace {

玩家属性* 玩家 = nullptr;
// Every saved field, and the values the character's template gave them.
constexpr float 玩家属性::*字段[] = {
    &玩家属性::攻击,     &玩家属性::最大攻击,     &玩家属性::防御,   &玩家属性::最大防御,
    &玩家属性::生命值,   &玩家属性::最大生命,     &玩家属性::饥饿值, &玩家属性::最大饥饿值,
    &玩家属性::移动速度, &玩家属性::最大移动,     &玩家属性::生活点, &玩家属性::恢复,
    &玩家属性::属性点,   &玩家属性::已获得的属性,
};
float 模板值[std::size(字段)];

std::string 描述(const 玩家属性& p) {
    return 平台::format(
        "攻击 {0}/{1} 防御 {2}/{3} 生命 {4}/{5} 饥饿 {6}/{7} 移动 {8}/{9} 生活点 {10} 恢复 {11} "
        "属性点 {12} 已获得 {13}",
        p.攻击, p.最大攻击, p.防御, p.最大防御, p.生命值, p.最大生命, p.饥饿值, p.最大饥饿值, p.移动速度,
        p.最大移动, p.生活点, p.恢复, p.属性点, p.已获得的属性);
}

void 恢复模板值(玩家属性& p) {
    for (std::size_t i = 0; i < std::size(字段); ++i)
        p.*字段[i] = 模板值[i];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    模糊测试::进入游戏场景(false);
    auto* 角色 = 平台::engine().find_by_tag("玩家");
    玩家 = 角色 ? 角色->get_component<玩家属性>() : nullptr;
    模糊测试::要求(玩家 != nullptr, "游戏场景里没有玩家属性");
    for (std::size_t i = 0; i < std::size(字段); ++i)
        模板值[i] = 玩家->*字段[i];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    auto& p = *玩家;
    恢复模板值(p);
    写入存档("玩家数据.json", 数据, 大小);
    清空日志();
    玩家数据().加载玩家属性(p);
    for (float v :
         {p.攻击, p.防御, p.生命值, p.饥饿值, p.移动速度, p.生活点, p.恢复, p.属性点, p.已获得的属性})
        要求(std::isfinite(v), "读到的属性不是有限数：" + 描述(p));
    for (float v : {p.最大攻击, p.最大防御, p.最大生命, p.最大饥饿值, p.最大移动})
        要求(std::isfinite(v) && v > 0.0f, "读到的上限不大于 0：" + 描述(p));
    要求(p.生命值 > 0.0f, "读到的生命值不大于 0：" + 描述(p));
    const std::string 读到 = 描述(p);
    清空日志();
    // The save skips text it wrote last time while the file is there; the input replaced that
    // file behind its back, so start from no file. The write itself goes through the background
    // writer: wait for it.
    std::filesystem::remove(
        平台::Storage::to_path(平台::Storage::join(平台::Storage::save_dir(), "玩家数据.json")));
    玩家数据().存储玩家属性(p);
    平台::BackgroundWriter::get().flush();
    要求(!有警告或错误(), "玩家数据无法保存：" + 警告和错误());
    恢复模板值(p);
    清空日志();
    玩家数据().加载玩家属性(p);
    要求(!有警告或错误(), "读回自己保存的玩家数据时有警告：\n" + 警告和错误());
    要求(描述(p) == 读到, "保存再读取后不同：" + 读到 + " → " + 描述(p));
    return 0;
}
