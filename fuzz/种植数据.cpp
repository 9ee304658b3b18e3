// The crop file "种植数据.json" as a continue reads it (种植::加载种植) in the real game scene, with
// the real crop templates. Every record kept has a usable position and a positive scale; saving
// the lists and reading them back gives the same records without a complaint.
#include "模糊测试工具.h"

#include <cmath>

#include "平台/Format.h"
#include "平台/Object.h"
#include "脚本/种植/种植.h"

namespace {

bool 有限(平台::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string 描述(const 种植& 管理) {
    std::string 文本;
    for (const auto* 列表 : {&管理.种植列表, &管理.成熟列表}) {
        for (const auto& r : *列表)
            文本 += r.建筑物类型 + " " + 平台::vec3_text(r.位置) + " " + 平台::vec3_text(r.缩放) + "\n";
        文本 += "--\n";
    }
    return 文本;
}

void 拔掉上次的作物(种植& 管理) {
    std::vector<平台::Object*> 对象;
    for (const auto* 列表 : {&管理.种植列表, &管理.成熟列表})
        for (const auto& r : *列表)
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
    auto& 管理 = *种植::单列;
    拔掉上次的作物(管理);
    管理.种植列表.clear();
    管理.成熟列表.clear();
    写入存档("种植数据.json", 数据, 大小);
    清空日志();
    管理.加载种植();
    for (const auto* 列表 : {&管理.种植列表, &管理.成熟列表})
        for (const auto& r : *列表)
            要求(有限(r.位置) && 有限(r.缩放) && r.缩放.x > 0.0f && r.缩放.y > 0.0f && r.缩放.z > 0.0f,
                 "种植记录的位置或缩放不可用：\n" + 描述(管理));
    const std::string 读到 = 描述(管理);
    if (!管理.保存信息()) 失败("种植数据无法保存：" + 警告和错误());
    拔掉上次的作物(管理);
    清空日志();
    管理.加载种植();
    要求(!有警告或错误_除了(k留下的未知类型), "读回自己保存的种植数据时有警告：\n" + 警告和错误());
    要求(描述(管理) == 读到, "保存再读取后不同：\n" + 读到 + "→\n" + 描述(管理));
    return 0;
}
