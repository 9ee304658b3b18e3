// The backpack file "背包数据.json" as a continue reads it (背包存储::读取背包数据, with the real
// catalogue). Whatever the bytes, the stacks that come back are usable, and saving them and reading
// the result again gives the same stacks without a complaint.
#include "模糊测试工具.h"

#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "背包脚本/背包存储.h"

namespace {
背包存储* 存储 = nullptr;

std::string 描述(const std::vector<std::shared_ptr<物品>>& 堆) {
    std::string 文本;
    for (const auto& g : 堆)
        文本 += g->物品数据->名称 + "×" + std::to_string(g->数量) + (g->是否装备 ? "(装备)" : "") + " ";
    return 文本;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    auto& 引擎 = 平台::Engine::get();
    引擎.register_scene("背包", [] { 存储 = 平台::engine().create("背包背景")->add_component<背包存储>(); });
    引擎.load_scene_now("背包");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    const auto& 目录 = 内容::物品目录::全部();
    写入存档("背包数据.json", 数据, 大小);
    清空日志();
    const auto 读到 = 存储->读取背包数据(目录);
    for (const auto& g : 读到) {
        要求(g && g->物品数据, "还原出没有定义的物品");
        // A stack may stand above its stack limit; a count of 0 or less never comes back.
        要求(g->数量 >= 1, "数量小于 1：" + 描述(读到));
        if (g->是否装备)
            要求(g->物品数据->类型 == 物品类型::装备 || g->物品数据->类型 == 物品类型::火把,
                 "不能装备的物品被标为已装备：" + g->物品数据->名称);
    }
    if (!存储->保存背包数据(读到)) 失败("背包数据无法保存：" + 警告和错误());
    清空日志();
    const auto 再读 = 存储->读取背包数据(目录);
    要求(!有警告或错误(), "读回自己保存的背包数据时有警告：" + 警告和错误());
    要求(描述(再读) == 描述(读到), "保存再读取后不同：" + 描述(读到) + " → " + 描述(再读));
    return 0;
}
