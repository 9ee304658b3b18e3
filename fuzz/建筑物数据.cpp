// The building file "建筑物数据.json" as a continue reads it (建筑物管理器::加载建筑物数据) in the
// real game scene, with the real building templates. Every record kept has an id and a usable
// position; saving the registry and reading it back gives the same records without a complaint.
#include "模糊测试工具.h"

#include <cmath>

#include "平台/Format.h"
#include "平台/Object.h"
#include "脚本/建造系统/建筑物管理器.h"

namespace {

std::string 描述(const std::vector<建筑物信息>& 记录) {
    std::string 文本;
    for (const auto& r : 记录)
        文本 += r.建筑物ID + " " + r.建筑物类型 + " " + 平台::vec3_text(r.位置) + " " +
                平台::format("{0}", r.销毁时间) + "\n";
    return 文本;
}

void 拆掉上次的建筑(建筑物管理器& 注册表) {
    std::vector<平台::Object*> 对象;
    for (const auto& r : 注册表.建筑物数据)
        if (auto* o = r.自己.get()) 对象.push_back(o);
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
    auto& 注册表 = *建筑物管理器::单列;
    拆掉上次的建筑(注册表);
    写入存档("建筑物数据.json", 数据, 大小);
    清空日志();
    注册表.加载建筑物数据();
    for (const auto& r : 注册表.建筑物数据) {
        要求(!r.建筑物ID.empty(), "建筑物记录没有ID：\n" + 描述(注册表.建筑物数据));
        要求(std::isfinite(r.位置.x) && std::isfinite(r.位置.y) && std::isfinite(r.位置.z) &&
                 std::isfinite(r.销毁时间),
             "建筑物记录里有非有限的数：\n" + 描述(注册表.建筑物数据));
        if (auto* o = r.自己.get()) 要求(o->position() == r.位置, "重建的建筑不在记录的位置：" + r.建筑物ID);
    }
    const std::string 读到 = 描述(注册表.建筑物数据);
    if (!注册表.保存建筑物数据()) 失败("建筑物数据无法保存：" + 警告和错误());
    拆掉上次的建筑(注册表);
    清空日志();
    注册表.加载建筑物数据();
    要求(!有警告或错误_除了(k留下的未知类型), "读回自己保存的建筑物数据时有警告：\n" + 警告和错误());
    要求(描述(注册表.建筑物数据) == 读到, "保存再读取后不同：\n" + 读到 + "→\n" + 描述(注册表.建筑物数据));
    return 0;
}
