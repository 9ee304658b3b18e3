// Drops on the game's own terrain, with its pool, its HUD and the spawned character: 20 trees and
// 10 stones felled where the spawners put them, first the steepest hillsides, then spots picked by a
// fixed seed. Each is struck down with the character standing beside it, on its downhill side. Every
// drop lies on the ground within 3 m of its source from the frame of the fall and has not moved 2 s
// later; the character then stands beside each drop in turn, where the drop's button must be out
// (and every other drop's button out exactly when that drop is in reach); each button collects its
// kind, and the backpack ends with all that fell. The second round reuses the pickups and buttons
// the first gave back to the pool.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "内容/世界模板.h"
#include "平台/physics/CharacterMover.h"
#include "平台/physics/Physics.h"
#include "support/Executable.h"
#include "support/游戏/世界测试工具.h"
#include "support/游戏/测试工具.h"
#include "脚本/属性/所有的属性.h"
#include "脚本/属性/掉落环.h"
#include "脚本/物品/物品交互.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;
using 平台::Vec3;

struct 掉落 {
    平台::Handle<物品交互> 拾取物;
    std::string 物品;
    Vec3 源;   // the foot of the tree or stone it came from
    Vec3 落点; // where it lay in the frame of the fall
};

class 掉落物停留测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
        地形 = engine().find_by_name("地形")->get_component<平台::Terrain>();
        玩家对象 = engine().find_by_tag("玩家");
        移动器 = 玩家对象->get_component<平台::CharacterMover>();
        格子 = engine().find_by_name("画布")->find_child("物品显示")->find_child("背景/格子");
    }

    float 坡度(Vec3 p) const {
        return glm::degrees(std::acos(std::clamp(地形->sample_normal(p.x, p.z).y, -1.0f, 1.0f)));
    }
    Vec3 地面(float x, float z) const {
        return {x, 地形->object().position().y + 地形->sample_height(x, z), z};
    }

    // The character stands at (x, z) on the ground until a physics step (50 a second) has passed,
    // so the pickup volumes have seen it there.
    void 站到(float x, float z) {
        玩家对象->set_position(地面(x, z) + Vec3(0, 0.05f, 0));
        const auto 步 = 平台::Physics::get().step_count();
        for (int i = 0; i < 4 && 平台::Physics::get().step_count() == 步; ++i)
            step();
        ASSERT_GT(平台::Physics::get().step_count(), 步);
    }

    // The sources of one round: the n steepest of a parent's children not used yet, or n picked by
    // the generator.
    std::vector<Object*> 挑(const char* 父名, int n, bool 最陡, std::mt19937& 随机) {
        auto* 父 = engine().find_by_name(父名);
        std::vector<Object*> 候选;
        for (std::size_t i = 0; i < 父->child_count(); ++i)
            if (!已用.count(父->child(i))) 候选.push_back(父->child(i));
        if (最陡)
            std::sort(候选.begin(), 候选.end(),
                      [&](Object* a, Object* b) { return 坡度(a->position()) > 坡度(b->position()); });
        else
            std::shuffle(候选.begin(), 候选.end(), 随机);
        候选.resize(static_cast<std::size_t>(n));
        for (auto* o : 候选)
            已用.insert(o);
        return 候选;
    }

    // Strikes each source down with the character beside it and returns what fell, checked in
    // the frame of the fall.
    std::vector<掉落> 砍倒(const std::vector<Object*>& 来源) {
        std::vector<掉落> 全部;
        for (auto* 源 : 来源) {
            const Vec3 p = 源->position();
            SCOPED_TRACE(testing::Message() << 源->name() << " at (" << p.x << ", " << p.y << ", " << p.z
                                            << "), slope " << 坡度(p) << "°");
            const Vec3 n = 地形->sample_normal(p.x, p.z);
            Vec3 下坡(n.x, 0, n.z);
            下坡 = glm::length(下坡) > 1e-3f ? glm::normalize(下坡) : Vec3(1, 0, 0);
            const Vec3 旁 = p + 下坡 * (掉落环::占地半径(*源) + 0.6f);
            站到(旁.x, 旁.z);
            std::set<物品交互*> 之前;
            for (auto* d : engine().find_components<物品交互>())
                之前.insert(d);
            auto* 属性 = 源->get_component<所有的属性>();
            while (!属性->是否已死亡())
                属性->受伤(5.0f); // the character's gathering power
            int 本次 = 0;
            for (auto* d : engine().find_components<物品交互>()) {
                if (之前.count(d)) continue;
                ++本次;
                const Vec3 at = d->object().position();
                EXPECT_TRUE(d->已落地());
                EXPECT_LE(glm::length(at - p), 3.0f) << d->物品名称 << " lies within 3 m of its source";
                // Resting on the surface: the ball's centre a radius above the slope below it,
                // never lower.
                const float 高出 = at.y - 地面(at.x, at.z).y;
                const float 坡上 = d->落地半径 / 地形->sample_normal(at.x, at.z).y;
                EXPECT_GE(高出, d->落地半径 - 0.01f) << d->物品名称 << " sank into the ground";
                EXPECT_LE(高出, 坡上 + 0.05f) << d->物品名称 << " hangs above the ground";
                全部.push_back({平台::Handle<物品交互>(d), d->物品名称, p, at});
            }
            EXPECT_GE(本次, 1) << "the guaranteed entry drops";
        }
        return 全部;
    }

    // The character's capsule: its axis and radius as the pickup volumes meet it.
    float 到玩家(Vec3 p) const {
        const float r = 移动器->radius();
        const Vec3 底 = 玩家对象->position() + 移动器->center() - Vec3(0, 移动器->height() * 0.5f - r, 0);
        const float 段 = 移动器->height() - 2.0f * r;
        const float t = std::clamp(p.y - 底.y, 0.0f, 段);
        return glm::length(p - (底 + Vec3(0, t, 0))) - r;
    }

    // 2 s later nothing has moved; then the character visits every drop, and each button it sees
    // belongs to a drop in reach. Returns the items collected by kind.
    std::map<std::string, int> 查看并拾取(std::vector<掉落>& 全部) {
        std::map<std::string, int> 拾取;
        step_seconds(2.0);
        for (auto& d : 全部) {
            if (!d.拾取物 || !d.拾取物->object().active_self()) {
                ADD_FAILURE() << d.物品 << " went back early";
                return 拾取;
            }
            EXPECT_EQ(d.拾取物->object().position(), d.落点) << d.物品 << " moved after it fell";
        }
        for (auto& d : 全部) {
            auto* 拾取物 = d.拾取物.get();
            if (!拾取物->object().active_self()) continue; // collected with its kind from a neighbour
            // Beside it, on the side it was thrown from (towards its source's foot).
            Vec3 回(d.源.x - d.落点.x, 0, d.源.z - d.落点.z);
            回 = glm::length(回) > 1e-3f ? glm::normalize(回) : Vec3(1, 0, 0);
            站到(d.落点.x + 回.x * 0.8f, d.落点.z + 回.z * 0.8f);
            SCOPED_TRACE(testing::Message() << d.物品 << " at (" << d.落点.x << ", " << d.落点.y << ", "
                                            << d.落点.z << "), character " << 到玩家(d.落点) << " m away");
            auto* 按钮 = 拾取物->当前按钮();
            if (!按钮) {
                ADD_FAILURE() << "no button beside the drop";
                continue;
            }
            EXPECT_TRUE(按钮->object().active_in_hierarchy());
            EXPECT_EQ(按钮->object().parent(), 格子);
            // Every drop in reach has its kind's button out; none out of reach has one.
            for (auto& e : 全部) {
                auto* 其他 = e.拾取物.get();
                if (!其他->object().active_self()) continue;
                const float 离 = 到玩家(e.落点);
                if (离 < 内容::世界模板::k拾取半径 - 0.05f) {
                    EXPECT_NE(其他->当前按钮(), nullptr)
                        << e.物品 << " in reach, " << 离 << " m, has no button";
                } else if (离 > 内容::世界模板::k拾取半径 + 0.05f) {
                    EXPECT_EQ(其他->当前按钮(), nullptr)
                        << e.物品 << " out of reach, " << 离 << " m, has a button";
                }
            }
            const int 可拾 = 玩家对象->get_component<玩家交互>()->可拾取数量(d.物品);
            按钮->click();
            拾取[d.物品] += 可拾;
            EXPECT_FALSE(拾取物->object().active_self()) << "collected";
        }
        return 拾取;
    }

    int 背包里(const std::string& 名) {
        int n = 0;
        for (auto& 格 : 背包组件().背包物品)
            if (格->物品数据->名称 == 名) n += 格->数量;
        return n;
    }

    平台::Terrain* 地形 = nullptr;
    Object* 玩家对象 = nullptr;
    平台::CharacterMover* 移动器 = nullptr;
    Object* 格子 = nullptr;
    std::set<Object*> 已用;
};

TEST_F(掉落物停留测试, 二十棵树十块石头的掉落都留在原地并能拾取) {
    std::mt19937 随机(20270104u);
    std::map<std::string, int> 掉了, 拾了;
    for (const bool 最陡 : {true, false}) {
        SCOPED_TRACE(最陡 ? "steepest" : "seeded");
        auto 来源 = 挑("树木父物体", 10, 最陡, 随机);
        const auto 石头 = 挑("石头父物体", 5, 最陡, 随机);
        if (最陡) {
            EXPECT_GT(坡度(来源.back()->position()), 30.0f) << "the hillsides are steep";
            EXPECT_GT(坡度(来源.front()->position()), 40.0f);
        }
        来源.insert(来源.end(), 石头.begin(), 石头.end());
        auto 全部 = 砍倒(来源);
        for (const auto& d : 全部)
            ++掉了[d.物品];
        const auto 本轮 = 查看并拾取(全部);
        for (const auto& [名, n] : 本轮)
            拾了[名] += n;
    }
    EXPECT_EQ(拾了, 掉了);
    for (const auto& [名, n] : 掉了)
        EXPECT_EQ(背包里(名), n) << 名;
    EXPECT_GE(掉了["木头"], 20);
    EXPECT_GE(掉了["碎石"], 10);
    EXPECT_EQ(对象池::单列->空闲按钮数量(), 10u) << "every button went back";
}

// The same through the real executable, headless: a seeded new game writes its trees; the steepest
// of them (measured on the game's terrain, the same in every game) is felled with the mouse in a
// continued game, with the character standing just below it; the character goes beside its
// nearest drop and takes what is in reach with E, then stands on the stump and takes the rest.
// The log names what fell and what was taken; the backpack file holds it.
class 掉落物可执行文件测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY is not set (run through ctest)";
    }
    测试::RunResult 运行(const std::string& 自动, const std::string& 脚本) {
        return 测试::run_game(
            {.args = "--headless --dev --seed 11" + std::string(脚本.empty() ? " --frames 90" : ""),
             .save_dir = 目录.path(),
             .script = 脚本,
             .env = "LINYE_AUTOSTART=" + 自动});
    }
    平台::Json 读(const std::string& 名) const {
        return 平台::Json::parse(测试::读文件(目录.path() + "/" + 名));
    }
    static std::string 数(float v) { return std::to_string(v); }
    测试::TempDir 目录;
};

std::map<std::string, int> 背包数量(const 平台::Json& 背包) {
    std::map<std::string, int> n;
    for (const auto& s : 背包["物品列表"])
        n[s["物品名称"].get<std::string>()] += s["数量"].get<int>();
    return n;
}

// "木头×3 橡胶×1" back into counts.
std::map<std::string, int> 读清单(const std::string& 清单) {
    std::map<std::string, int> n;
    std::istringstream 词(清单);
    std::string 项;
    while (词 >> 项) {
        const auto 乘 = 项.find("×");
        if (乘 == std::string::npos) continue;
        n[项.substr(0, 乘)] += std::stoi(项.substr(乘 + std::string("×").size()));
    }
    return n;
}

TEST_F(掉落物可执行文件测试, 砍倒山坡上的树走到掉落物旁边全部捡起) {
    ASSERT_EQ(运行("new", "").status, 0);
    const auto 树 = 读("树木数据.json")["生成列表"];
    ASSERT_EQ(树.size(), 800u);
    const auto 起初 = 背包数量(读("背包数据.json"));

    // The game's terrain in this process: the steepest spot a tree of that game stands on.
    进入游戏(false);
    step();
    auto* 地形 = engine().find_by_name("地形")->get_component<平台::Terrain>();
    Vec3 最陡点(0);
    float 最陡 = -1;
    for (const auto& r : 树) {
        const Vec3 p{r["位置"]["x"].get<float>(), r["位置"]["y"].get<float>(), r["位置"]["z"].get<float>()};
        const float y = 地形->sample_normal(p.x, p.z).y;
        if (最陡 < 0 || y < 最陡) {
            最陡 = y;
            最陡点 = p;
        }
    }
    ASSERT_LT(最陡, std::cos(glm::radians(35.0f))) << "a hillside steeper than 35°";
    const Vec3 n = 地形->sample_normal(最陡点.x, 最陡点.z);
    const Vec3 下坡 = glm::normalize(Vec3(n.x, 0, n.z));
    // Close below the trunk: from further down a hillside this steep the blow falls short.
    const Vec3 站 = 最陡点 + 下坡 * 0.95f;
    const float 站高 = 地形->object().position().y + 地形->sample_height(站.x, 站.z) + 0.1f;

    std::string 脚本 = "frames 90\n";
    脚本 += "dev teleport " + 数(站.x) + " " + 数(站高) + " " + 数(站.z) + "\nframes 2\n";
    for (int i = 0; i < 8; ++i)
        脚本 += "mouse click left 100 100\nframes 20\n";
    脚本 += "expect-log 大树(Clone) 掉落：\nwait 2\n";
    // Beside the nearest drop, taking a kind in reach each press.
    脚本 += "dev near 掉落\nframes 3\n";
    for (int i = 0; i < 4; ++i)
        脚本 += "key press E\nframes 3\n";
    // On the stump, for whatever is left.
    脚本 += "dev teleport " + 数(最陡点.x) + " " + 数(最陡点.y + 0.1f) + " " + 数(最陡点.z) + "\nframes 3\n";
    for (int i = 0; i < 4; ++i)
        脚本 += "key press E\nframes 3\n";
    脚本 += "dev save\nframes 5\nquit\n";
    const auto 结果 = 运行("continue", 脚本);
    ASSERT_EQ(结果.status, 0) << 结果.output << 脚本;

    const std::string 日志 = 测试::读文件(目录.path() + "/linye.log");
    EXPECT_NE(日志.find("攻击 大树(Clone) 造成 5 点伤害!"), std::string::npos);
    const std::string 标记 = "大树(Clone) 掉落：";
    const auto 掉落行 = 日志.find(标记);
    ASSERT_NE(掉落行, std::string::npos);
    const auto 掉了 =
        读清单(日志.substr(掉落行 + 标记.size(), 日志.find('\n', 掉落行) - 掉落行 - 标记.size()));
    ASSERT_GE(掉了.count("木头"), 1u);
    EXPECT_EQ(日志.find("掉落物下方没有地面"), std::string::npos);
    // Every kind taken, as the log and the backpack file tell.
    std::map<std::string, int> 拾了;
    for (auto at = 日志.find("拾取 "); at != std::string::npos; at = 日志.find("拾取 ", at + 1)) {
        const auto 行 = 日志.substr(at + std::string("拾取 ").size(),
                                    日志.find('\n', at) - at - std::string("拾取 ").size());
        const auto 空 = 行.find(" ×");
        if (空 != std::string::npos)
            拾了[行.substr(0, 空)] += std::stoi(行.substr(空 + std::string(" ×").size()));
    }
    EXPECT_EQ(拾了, 掉了);
    auto 现在 = 背包数量(读("背包数据.json"));
    for (const auto& [名, 数量] : 掉了)
        EXPECT_EQ(现在[名] - (起初.count(名) ? 起初.at(名) : 0), 数量) << 名;
}

} // namespace
