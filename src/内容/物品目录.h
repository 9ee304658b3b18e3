#pragma once
#include <memory>
#include <string>
#include <vector>

#include "背包脚本/物品数据.h"

namespace 内容 {

// The item catalogue: every definition of the game, loaded once from assets/物品数据.json and shared
// read-only by the backpack, the chests and the save files.
class 物品目录 {
  public:
    using 定义列表 = std::vector<std::shared_ptr<const 物品数据>>;

    // The catalogue, loaded from the assets folder on first use.
    static const 定义列表& 全部();
    // Loads (again) from the assets folder; false and an empty catalogue when the file is missing or damaged.
    static bool 加载();
    // Reads a catalogue file; an error line and an empty list when it cannot be used.
    static 定义列表 读取(const std::string& 路径);
    // What the player reads for an item of the catalogue: its display name, else the name given.
    static std::string 显示名(const std::string& 名称);
    // Every broken content rule, each also logged as a warning. Empty when the catalogue is sound.
    static std::vector<std::string> 检查(const 定义列表& 定义, int 建筑预制体数量 = 9);

    // The assets folder: beside the executable (or one level up), else the source tree's.
    static std::string 资源目录();
    static std::string 文件路径();
};

} // namespace 内容
