// The preferences file as the game reads it at start (平台::Preferences::load). An int key holds
// exactly the file's whole number when it fits in 32 bits and is absent otherwise; a float key is
// finite; what the store saves reads back without a complaint.
#include "模糊测试工具.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "平台/Preferences.h"
#include "平台/Serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    using 平台::Preferences;
    写入存档(std::string(Preferences::kFileName), 数据, 大小);
    清空日志();
    Preferences::load();
    const auto 文档 = 平台::parse_json(std::string_view(reinterpret_cast<const char*>(数据), 大小));
    const bool 可用 = 文档 && 文档.value->is_object();
    auto 节 = [&](const char* 名) -> const 平台::Json* {
        if (!可用) return nullptr;
        auto it = 文档.value->find(名);
        return it != 文档.value->end() && it->is_object() ? &*it : nullptr;
    };
    // A key of a later section replaces the same key of an earlier one; only the ints' own keys are checked.
    auto 别处也有 = [&](const std::string& 键) {
        for (const char* 名 : {"float", "string"})
            if (auto* s = 节(名); s && s->contains(键)) return true;
        return false;
    };
    if (!有警告或错误("偏好设置文件已损坏"))
        if (const auto* 整数 = 节("int"))
            for (const auto& [键, 值] : 整数->items()) {
                if (别处也有(键)) continue;
                std::int64_t n = 0;
                bool 合适 = false;
                if (值.is_number_unsigned()) {
                    合适 = 值.get<std::uint64_t>() <=
                           static_cast<std::uint64_t>(std::numeric_limits<int>::max());
                    n = 合适 ? static_cast<std::int64_t>(值.get<std::uint64_t>()) : 0;
                } else if (值.is_number_integer()) {
                    n = 值.get<std::int64_t>();
                    合适 = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
                }
                const bool 有 = Preferences::has_key(键);
                // Messages are made only on failure: printing a deeply nested value recurses.
                if (有 != 合适)
                    失败("偏好设置的整数 \"" + 键 + "\" = " + 值.dump() + (有 ? " 被读入了" : " 没有读入"));
                if (合适 && Preferences::get_int(键, -7) != n)
                    失败("偏好设置的整数 \"" + 键 + "\" = " + 值.dump() + " 读成了 " +
                         std::to_string(Preferences::get_int(键)));
            }
    if (const auto* 浮点 = 节("float"))
        for (const auto& [键, 值] : 浮点->items())
            if (!std::isfinite(Preferences::get_float(键)))
                失败("偏好设置的浮点数 \"" + 键 + "\" = " + 值.dump() + " 读成了非有限数");
    // What the store holds now must survive its own file.
    Preferences::set_int("模糊测试", 1);
    if (!Preferences::save()) 失败("偏好设置无法保存：" + 警告和错误());
    清空日志();
    Preferences::load();
    要求(!有警告或错误(), "读回自己保存的偏好设置时有警告：\n" + 警告和错误());
    return 0;
}
