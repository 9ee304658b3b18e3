#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "背包脚本/物品.h"

class 背包;
class 宝箱;
class 游戏场景UI;
class 玩家属性;

// The backpack window: the grid of stacks, the detail view with its actions (use, drop, build or
// plant, equip and unequip), the three equipment slots with their models on the character, the
// torch that burns down, and the hint box. It sits on the always-active "背包背景", so torches
// burn and hints hide while the window is closed.
class 背包UI : public 平台::Behaviour<背包UI> {
  public:
    平台::Handle<::背包> 背包;
    // One grid cell: a root button with children "名称", "数量", "图标" and "是否已装备".
    平台::Handle<平台::Object> 物品UIPrefab;
    平台::Handle<平台::Object> 背包容器;
    平台::Handle<平台::Object> 物品详细信息;
    平台::Handle<平台::Object> 宝箱容器;
    // The chest open in the window (set by tap selection, cleared when the window closes); a
    // destroyed chest reads as none.
    平台::Handle<::宝箱> 当前宝箱;
    平台::Handle<平台::Image> 头图标;
    平台::Handle<平台::Image> 身体图标;
    平台::Handle<平台::Image> 武器图标;
    // Found on start by the tags "头部", "身体" and "武器位置".
    平台::Handle<平台::Object> 头部位置;
    平台::Handle<平台::Object> 身体位置;
    平台::Handle<平台::Object> 武器位置;
    // The hint box; its own text shows the hint.
    平台::Handle<平台::Object> 提示;
    // The HUD. Its 背包 is the object this panel sits on, so the window "背包的子级" is found there.
    平台::Handle<::游戏场景UI> 游戏场景ui;
    // The last cell clicked and whether it was a chest's: kept with every click, read by nothing.
    bool 当前选中宝箱物品 = false;
    std::shared_ptr<物品> 当前选中物品;
    bool 是宝箱物品 = false;

    void 更新背包UI(const std::vector<std::shared_ptr<物品>>& 物品列表);
    void 背包物品点击(const std::shared_ptr<物品>& 格);
    void 宝箱物品点击(const std::shared_ptr<物品>& 格);
    void 使用方法(const std::shared_ptr<物品>& 格, std::int32_t 数量);
    void 丢弃物品(const std::shared_ptr<物品>& 格);
    void 装备方法(const std::shared_ptr<物品>& 格);
    void 卸载装备方法(const std::shared_ptr<物品>& 格);
    void 存入物品到宝箱(const std::shared_ptr<物品>& 格);
    void 从宝箱取出物品(const std::shared_ptr<物品>& 格);
    // The chest side: tap selection opens a chest here, and its grid shows the chest's stacks.
    void 打开宝箱(::宝箱* 箱);
    void 更新宝箱UI(const std::vector<std::shared_ptr<物品>>& 物品列表);

    // The player's attributes: through the attribute panel of the hub, else the object tagged "玩家".
    玩家属性* 玩家() const;
    // Live children of a slot position or container (a destroyed one stays until the frame ends).
    static std::vector<平台::Object*> 有效子级(const 平台::Object* 父级);
    // Whether equipment handling applies to the stack's kind (装备 and 火把 only).
    static bool 是装备类(const 物品& 格);

    // Slot images: equipped opaque white over the icon, free opaque black without one.
    static constexpr glm::vec4 装备颜色{255.0f, 255.0f, 255.0f, 255.0f};
    static constexpr glm::vec4 空位颜色{0.0f, 0.0f, 0.0f, 255.0f};

    void on_start() override;
    void on_frame() override;

  private:
    void 物品详细信息方法(const std::shared_ptr<物品>& 格);
    // The detail view's steps: what it shows of the item, what its buttons do, which of the four
    // action buttons ("使用", "装备", "卸载装备", "建造") the item's kind offers.
    struct 行动按钮 {
        bool 使用 = false, 装备 = false, 卸载 = false, 建造 = false;
    };
    using 详细信息动作 = void (*)(背包UI&, const std::shared_ptr<物品>&);
    void 填写详细信息(const 物品数据& 数据);
    static 行动按钮 可用的行动(const 物品& 格);
    void 绑定按钮(const char* 路径, const std::shared_ptr<物品>& 格, 详细信息动作 动作);
    void 绑定行动(const std::shared_ptr<物品>& 格);
    void 绑定存取(const std::shared_ptr<物品>& 格);
    void 显示行动(const 行动按钮& 行动);
    void 开始建造(const std::shared_ptr<物品>& 格, std::int32_t 数量);
    void 使用宝箱(const std::shared_ptr<物品>& 格, std::int32_t 数量);
    平台::Routine 延迟隐藏(float 秒);
    void 显示提示(const std::string& 文本, float 秒);
    void 增加属性(const 物品& 格);
    void 更新属性(const 物品& 格);
    void 耐久度消耗(const std::shared_ptr<物品>& 格);
    void 重建装备();
    enum class 穿戴结果 { 已穿上, 没有位置, 位置已占用, 没有模型 };
    // Puts the stack's model onto its slot, with its icon in the slot image, when the slot exists and
    // is free and the model is registered; a missing slot or model is logged as "无法<动作>".
    // 穿上前 runs once everything is there, before the model goes on.
    template <class F> 穿戴结果 穿戴(const 物品& 格, const char* 动作, F&& 穿上前);

    // An action on a stack that has left the backpack (or has run out) only closes the detail view.
    bool 仍在背包中(const std::shared_ptr<物品>& 格) const;
    void 隐藏详细信息();
    平台::Object* 详细信息子级(const char* 路径) const;
    平台::Button* 详细信息按钮(const char* 路径) const;
    void 显示子级(const char* 路径, bool 显示) const;
    // The slot's position, image and the number of children it holds while free.
    struct 装备栏 {
        平台::Object* 位置 = nullptr;
        平台::Image* 图标 = nullptr;
        std::size_t 自带子级 = 0;
    };
    装备栏 栏位(装备部位 部位) const;
    static void 设置图标(平台::Image* 图像, const std::string& 图标);

    // The stack the detail view shows now.
    std::shared_ptr<物品> 详细信息中的物品;
};
