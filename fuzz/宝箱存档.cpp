// The chest file "宝箱存档.json" as a continue reads it (宝箱存档管理器::加载所有宝箱数据) in the
// real game scene, after the buildings of a real save (fuzz/存档/建筑物数据.json, one of them a
// chest) were rebuilt. The chest is refilled only with real items of at least one each; saving the
// records and reading them back refills it the same way without a complaint.
#include "模糊测试工具.h"

#include "平台/Object.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/宝箱存档管理器.h"
#include "脚本/存储/数据链接.h"
#include "脚本/建造系统/建筑物管理器.h"

namespace {

std::vector<宝箱*> 箱子们;

std::string 描述() {
    std::string 文本;
    for (const auto* 箱 : 箱子们) {
        文本 += 箱->唯一ID + ":";
        for (const auto& g : 箱->宝箱物品列表)
            文本 += " " + (g && g->物品数据 ? g->物品数据->名称 : std::string("?")) + "×" +
                    std::to_string(g ? g->数量 : 0);
        文本 += "\n";
    }
    return 文本;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    模糊测试::进入游戏场景(false);
    const std::string 建筑 = 模糊测试::固定存档("建筑物数据.json");
    模糊测试::写入存档("建筑物数据.json", reinterpret_cast<const std::uint8_t*>(建筑.data()), 建筑.size());
    auto& 注册表 = *建筑物管理器::单列;
    注册表.加载建筑物数据();
    模糊测试::运行帧();
    for (const auto& r : 注册表.建筑物数据)
        if (auto* o = r.自己.get())
            if (auto* 箱 = o->get_component<宝箱>()) 箱子们.push_back(箱);
    模糊测试::要求(!箱子们.empty(), "固定存档里没有宝箱");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    auto& 存档 = *数据链接::单列->宝箱存档管理器;
    for (auto* 箱 : 箱子们)
        箱->宝箱物品列表.clear();
    存档.宝箱存档字典.clear();
    写入存档("宝箱存档.json", 数据, 大小);
    清空日志();
    存档.加载所有宝箱数据();
    for (const auto* 箱 : 箱子们)
        for (const auto& g : 箱->宝箱物品列表)
            要求(g && g->物品数据 && g->数量 >= 1, "宝箱里有无效的物品：\n" + 描述());
    const std::string 读到 = 描述();
    if (!存档.保存所有宝箱数据()) 失败("宝箱存档无法保存：" + 警告和错误());
    for (auto* 箱 : 箱子们)
        箱->宝箱物品列表.clear();
    清空日志();
    存档.加载所有宝箱数据();
    要求(!有警告或错误(), "读回自己保存的宝箱存档时有警告：\n" + 警告和错误());
    要求(描述() == 读到, "保存再读取后不同：\n" + 读到 + "→\n" + 描述());
    return 0;
}
