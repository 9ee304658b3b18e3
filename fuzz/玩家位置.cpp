// The position file "玩家位置.json" as a continue reads it (玩家位置管理::读取玩家位置) in the game
// scene. The position that comes back is finite; saving it and reading it back gives the very
// same position without a complaint.
#include "模糊测试工具.h"

#include <cmath>
#include <filesystem>

#include "平台/BackgroundWriter.h"
#include "平台/Engine.h"
#include "平台/Format.h"
#include "平台/Storage.h"
#include "脚本/存储/玩家位置管理.h"

namespace {
玩家位置管理* 管理 = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    模糊测试::进入游戏场景(false);
    管理 = 平台::engine().find_component<玩家位置管理>();
    模糊测试::要求(管理 != nullptr, "游戏场景里没有玩家位置管理");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    写入存档(管理->文件名, 数据, 大小);
    清空日志();
    const 平台::Vec3 位置 = 管理->读取玩家位置();
    要求(std::isfinite(位置.x) && std::isfinite(位置.y) && std::isfinite(位置.z),
         "读到的位置不是有限数：" + 平台::vec3_text(位置));
    管理->在地形范围内(位置);
    清空日志();
    // Standing still rewrites nothing while the file is there; the input replaced that file behind
    // the manager's back, so start from no file. The write goes through the background writer.
    std::filesystem::remove(平台::Storage::to_path(存档路径(管理->文件名)));
    管理->保存玩家位置(位置);
    平台::BackgroundWriter::get().flush();
    要求(!有警告或错误(), "玩家位置无法保存：" + 警告和错误());
    const 平台::Vec3 再读 = 管理->读取玩家位置();
    要求(!有警告或错误(), "读回自己保存的玩家位置时有警告：\n" + 警告和错误());
    要求(再读 == 位置, "保存再读取后不同：" + 平台::vec3_text(位置) + " → " + 平台::vec3_text(再读));
    return 0;
}
