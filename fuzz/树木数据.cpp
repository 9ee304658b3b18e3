// The tree file "树木数据.json" as a continue reads it (the spawner's 加载数据) in the real game
// scene, with the real tree template. Every placement kept has a usable position and a positive
// scale; saving the list and reading it back gives the same placements without a complaint.
#include "模糊测试工具.h"

#include <cmath>

#include "平台/Format.h"
#include "平台/Object.h"
#include "脚本/地图/树木生成.h"

namespace {

using 生成器 = 生成基类<植物位置, 树木数据容器>;
// The load is the spawner's own (protected) step of a continue; this reaches it unchanged.
struct 打开 : 树木生成 {
    static constexpr auto 加载 = &打开::加载数据;
};

bool 有限(平台::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string 描述(const 生成器& 树) {
    std::string 文本;
    for (const auto& r : 树.生成列表)
        文本 += r.名称 + " " + r.类型 + " " + 平台::vec3_text(r.位置) + " " + 平台::vec3_text(r.缩放) + "\n";
    return 文本;
}

void 砍掉上次的树(生成器& 树) {
    std::vector<平台::Object*> 对象;
    if (auto* 父 = 树.父物体.get())
        for (const auto& 子 : 父->children())
            对象.push_back(子.get());
    模糊测试::销毁(对象);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    模糊测试::进入游戏场景(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    auto& 树 = *树木生成::单列;
    砍掉上次的树(树);
    树.生成列表.clear();
    写入存档(树.文件名, 数据, 大小);
    清空日志();
    const bool 读了 = (树.*打开::加载)();
    if (!读了) return 0;
    for (const auto& r : 树.生成列表)
        要求(有限(r.位置) && 有限(r.缩放) && r.缩放.x > 0.0f && r.缩放.y > 0.0f && r.缩放.z > 0.0f,
             "树的位置或缩放不可用：\n" + 描述(树));
    const std::string 读到 = 描述(树);
    if (!树.保存数据()) 失败("树木数据无法保存：" + 警告和错误());
    砍掉上次的树(树);
    清空日志();
    要求((树.*打开::加载)(), "读不回自己保存的树木数据：\n" + 警告和错误());
    要求(!有警告或错误(), "读回自己保存的树木数据时有警告：\n" + 警告和错误());
    要求(描述(树) == 读到, "保存再读取后不同：\n" + 读到 + "→\n" + 描述(树));
    return 0;
}
