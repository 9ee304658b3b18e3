#pragma once
#include <optional>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "执行顺序.h"
#include "脚本/建造系统/建筑物信息.h"

class 存档批次;

// The registry of every building the player has placed. It writes "建筑物数据.json" when the
// autosave asks and, in a continued game, rebuilds every saved building before the chests refill.
class 建筑物管理器 : public 平台::Behaviour<建筑物管理器> {
  public:
    static inline 平台::Handle<建筑物管理器> 单列;

    // The file's root object.
    struct 建筑物数据包装 {
        std::vector<建筑物信息> 建筑物数据;
        建筑物数据包装() = default;
        explicit 建筑物数据包装(std::vector<建筑物信息> 数据) : 建筑物数据(std::move(数据)) {}
        LINYE_FIELDS(建筑物数据包装, 建筑物数据)
    };

    std::vector<建筑物信息> 建筑物数据;
    // Parent of rebuilt buildings (and crops); a continue replaces it by the object named
    // "建筑物父物体名称", or none.
    平台::Handle<平台::Object> 建筑物父物体;

    // Writes the file before it returns: true when it was written; a failed write logs an error and
    // keeps the old file.
    bool 保存建筑物数据();
    // The same file handed to a commit (the autosave); the outcome is logged once it has landed or failed.
    void 交出(存档批次& 批次);
    // The list changed (a building placed or gone): the file joins the next commit.
    void 记下变化();
    // Reads the file (or, when it is damaged, its .bak) and rebuilds its buildings. A missing or
    // unusable file changes nothing.
    void 加载建筑物数据();
    // The template whose name is the type without every "(Clone)", or none.
    平台::Object* 获取建筑物预制体(const std::string& 类型) const;

    static std::string 文件路径();

    // Starts before the chests it refills and before the panels that look buildings up.
    int execution_priority() const override { return 执行顺序::建筑物管理器; }
    void on_create() override;
    void on_start() override;

  private:
    void 创建建筑物();
    // The file's records into 建筑物数据; what is wrong with its shape, none once read.
    std::optional<std::string> 读取记录(const 平台::Json& 根, const std::string& 路径);
};
