#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/Serializer.h"
#include "背包脚本/物品.h"

class 存档批次;

// One chest in "宝箱存档.json".
struct 宝箱保存数据 {
    std::string 唯一ID;
    std::vector<物品保存数据> 物品列表;
    LINYE_FIELDS(宝箱保存数据, 唯一ID, 物品列表)
};

// Root object of "宝箱存档.json".
struct 宝箱存档数据集合 {
    std::vector<宝箱保存数据> 宝箱列表;
    LINYE_FIELDS(宝箱存档数据集合, 宝箱列表)
};

// Chest records by id, in the order their ids first came in; a replaced record keeps its place.
class 宝箱存档表 {
  public:
    void 存入(宝箱保存数据 记录);
    const 宝箱保存数据* 查找(const std::string& 唯一ID) const;
    const std::vector<宝箱保存数据>& 全部() const { return 记录; }
    std::size_t size() const { return 记录.size(); }
    bool empty() const { return 记录.empty(); }
    void clear() { 记录.clear(); }

  private:
    std::vector<宝箱保存数据> 记录;
};

// Keeps the saved contents of every chest by id and writes them all to "宝箱存档.json". Chests
// report each change; the autosave writes the file; a continued game refills the rebuilt chests
// from it. It sits on the object named "游戏数据管理", where chests find it.
class 宝箱存档管理器 : public 平台::Behaviour<宝箱存档管理器> {
  public:
    宝箱存档表 宝箱存档字典;
    // Developer mode (--dev) only: F5 saves the whole set, F9 saves it and then reloads the chests
    // from the file. Neither is a walking key, and neither can move goods between chest and backpack.
    bool 开发者模式 = false;

    // A chest's current stacks become its record, and the file joins the next commit.
    void 更新宝箱存档(const std::string& 唯一ID, const std::vector<std::shared_ptr<物品>>& 物品列表);
    // Writes the file before it returns: true when it was written; a failed write logs an error and
    // keeps the old file.
    bool 保存所有宝箱数据();
    // The same file handed to a commit (the autosave); the outcome is logged once it has landed or failed.
    void 交出(存档批次& 批次);
    // Refills every chest of the building registry from the file. A chest is emptied before it
    // refills, so loading twice never doubles its contents. A damaged file is moved aside as
    // .corrupt and its .bak tried; with neither usable everything stays as it was.
    void 加载所有宝箱数据();

    static std::string 文件路径();

    void on_frame() override;

  private:
    // The file's top level into the chests; what is wrong with its shape, none once read.
    std::optional<std::string> 读取宝箱(const 平台::Json& 根, const std::string& 路径);
};
