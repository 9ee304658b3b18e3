#pragma once
#include <memory>
#include <string>
#include <vector>

#include "平台/Object.h"
#include "平台/Serializer.h"

class 玩家属性;
class 物品;
class 存档批次;

// The player's attributes as written to "玩家数据.json" every frame (compact, keys in this order).
struct 玩家数据 {
    平台::Vec3 位置{0.0f};
    float 攻击 = 0.0f;
    float 最大攻击 = 0.0f;
    float 防御 = 0.0f;
    float 最大防御 = 0.0f;
    float 生命值 = 0.0f;
    float 最大生命 = 0.0f;
    float 饥饿值 = 0.0f;
    float 最大饥饿值 = 0.0f;
    float 移动速度 = 0.0f;
    float 最大移动 = 0.0f;
    float 生活点 = 0.0f;
    float 恢复 = 0.0f;
    float 属性点 = 0.0f;
    float 已获得的属性 = 0.0f;
    LINYE_FIELDS(玩家数据, 位置, 攻击, 最大攻击, 防御, 最大防御, 生命值, 最大生命, 饥饿值, 最大饥饿值,
                 移动速度, 最大移动, 生活点, 恢复, 属性点, 已获得的属性)

    // Called every frame: when the attributes differ from what the file last got, the file joins
    // the next commit (存档提交), whose text is taken then.
    void 存储玩家属性(玩家属性& 玩家);
    // Whether the attributes differ from what was last handed to a commit.
    static bool 有未保存的变化(const 玩家属性& 玩家);
    // Hands the file's text, as the attributes are now, to 批次.
    static void 交出(玩家属性& 玩家, 存档批次& 批次);
    // Reads the file into the player. A missing or damaged file fills the current values from the
    // maxima; a missing or unusable key (not a number a float holds, or a value no game writes: a
    // negative attack, defence, speed or 恢复, 最大生命 below 1, anything above 1e6) keeps the value
    // the player already has, the impossible ones with a warning and the file copied as .corrupt;
    // health at or below 0 becomes the maximum.
    void 加载玩家属性(玩家属性& 玩家);

    static std::string 文件路径();
};

// The reset that ends a game: no saved game any more, the boss not defeated, and the backpack file
// rewritten with every stack emptied.
class 重置游戏数据 {
  public:
    void 重置方法();

  private:
    void 重(const std::vector<std::shared_ptr<物品>>& 背包物品);
};
