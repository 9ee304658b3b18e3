// The item catalogue (内容::物品目录::读取 and 检查) on any file: every object of the top array
// becomes one definition, and the content check runs through whatever they hold.
#include "模糊测试工具.h"

#include "内容/物品目录.h"
#include "平台/Serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    写入存档("物品数据.json", 数据, 大小);
    清空日志();
    const auto 定义 = 内容::物品目录::读取(存档路径("物品数据.json"));
    const auto 文档 = 平台::parse_json(std::string_view(reinterpret_cast<const char*>(数据), 大小));
    std::size_t 对象数 = 0;
    if (文档 && 文档.value->is_array())
        for (const auto& e : *文档.value)
            对象数 += e.is_object() ? 1 : 0;
    要求(定义.size() == 对象数,
         "物品数据有 " + std::to_string(对象数) + " 个对象，读出 " + std::to_string(定义.size()) + " 个定义");
    内容::物品目录::检查(定义);
    return 0;
}
