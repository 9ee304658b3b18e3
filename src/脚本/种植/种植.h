#pragma once
#include <optional>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "脚本/种植/种植信息.h"

class 存档批次;

// The manager of planted crops: a growing and a matured list, one growth step for every growing
// crop at each autosave, the file "种植数据.json" in the save directory, and the crops rebuilt from
// it on a continued game.
class 种植 : public 平台::Behaviour<种植> {
  public:
    static inline 平台::Handle<种植> 单列;

    // The file's root object: the two lists by name, in this order.
    struct 种植数据包装 {
        std::vector<种植信息> 种植列表;
        std::vector<种植信息> 成熟列表;
        LINYE_FIELDS(种植数据包装, 种植列表, 成熟列表)
    };

    // Growing crops in planting order, and full-grown ones in the order they matured.
    std::vector<种植信息> 种植列表;
    std::vector<种植信息> 成熟列表;

    // What one growth step adds to each axis, and the scale at which a crop is full-grown.
    static constexpr float 每步成长 = 0.01617f;
    static constexpr float 成熟缩放 = 1.0f;
    // Where a crop starts, and what a record with an unusable scale is given.
    static constexpr float 初始缩放 = 0.3f;

    // Writes the file before it returns: true when it was written; a failed write logs an error and
    // keeps the old file.
    bool 保存信息();
    // The same file handed to a commit (the autosave); the outcome is logged once it has landed or failed.
    void 交出(存档批次& 批次);
    // Reads the file (or, when it is not in the save directory yet, the one an older version wrote
    // beside it) and rebuilds the crops.
    void 加载种植();
    // One growth step for every growing crop, then a save; true when the file was written.
    bool 植物成长();
    // The growth step alone (the autosave hands the file to its commit after it).
    void 成长一步();
    // A harvested crop's record leaves whichever list holds it, so it does not come back.
    bool 移除记录(const 平台::Object* 作物);
    // The lists changed (a crop planted or harvested): the file joins the next commit.
    void 记下变化();

    static std::string 文件路径();
    // Where older versions put the file: the directory's path with the name appended, no separator.
    static std::string 旧文件路径();

    void on_create() override;
    void on_start() override;

  private:
    平台::Object* 获取种植物预制体(const std::string& 类型) const;
    void 创建建筑物();
    // The lists of a parsed file; what is wrong when its root is unusable, none once read.
    std::optional<std::string> 读取(const 平台::Json& 根, const std::string& 路径);
};
