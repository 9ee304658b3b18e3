#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/Storage.h"
#include "背包脚本/物品.h"
#include "脚本/存储/存档批次.h"

class 背包UI;

// Writes the backpack to "背包数据.json" as part of the save commits, and reads it back when a
// saved game is continued.
class 背包存储 : public 平台::Behaviour<背包存储> {
  public:
    平台::Handle<::背包UI> 背包UI;

    // Writes the stacks before it returns, together with whatever else changed: true when the file
    // was written; a failed write keeps the old file and logs an error, once for a run of failures
    // (the backpack is handed to every commit while it has changes to write). 方式 is no longer
    // used: every commit is durable.
    bool 保存背包数据(const std::vector<std::shared_ptr<物品>>& 背包物品,
                      平台::Durability 方式 = 平台::Durability::Durable);
    // The same file handed to a commit (the autosave, a commit's poll); the outcome is logged once the
    // commit has landed or failed.
    void 交出(const std::vector<std::shared_ptr<物品>>& 背包物品, 存档批次& 批次);
    // A missing or damaged file gives an empty list (a damaged one is moved aside first). Entries
    // that cannot be restored are skipped and counts held to the item's 叠加上限; either is logged,
    // and the file is first copied aside, so the next save cannot lose what was dropped.
    std::vector<std::shared_ptr<物品>>
    读取背包数据(const std::vector<std::shared_ptr<const 物品数据>>& 所有物品数据);

    const std::string& 路径() const { return 存档路径; }

    void on_create() override;

    // Shared with the game-data reset, which rewrites the same file.
    static std::string 背包文件路径();
    static bool 写入背包文件(const 背包数据& 数据, const std::string& 路径,
                             平台::Durability 方式 = 平台::Durability::Durable, bool 报告失败 = true);

  private:
    void 写入结果(bool 成功, const std::string& 原因);
    存档批次::内容 存档内容(const std::vector<std::shared_ptr<物品>>& 背包物品);
    // The entries of the file's top level into 结果; what is wrong with its shape, none once read.
    static std::optional<std::string>
    读取条目(const 平台::Json& 根, const std::string& 来源,
             const std::vector<std::shared_ptr<const 物品数据>>& 所有物品数据,
             std::vector<std::shared_ptr<物品>>& 结果);

    std::string 存档路径;
    bool 上次失败 = false;
};
