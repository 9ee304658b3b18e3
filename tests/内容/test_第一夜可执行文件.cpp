// The first day and night through the real executable, played as a new player who follows the goal
// line: walk to the nearest tree and fell it, pick up what drops, gather wood, stones and rubber from
// a stone and a stand of trees, open the backpack, craft a wooden knife and equip it, build a campfire
// and a wall beside it, keep guard there through the afternoon, answer the dusk warning, eat when
// hungry, and live through the night's zombies until morning.
//
// Everything the player has comes from felling, picking up and crafting in the backpack window; the
// night comes by playing the clock at its own speed (a frame is a game second). `dev teleport` is
// used only to get from tree to tree. The run is headless with a fixed seed, so the world, the drops
// and the night are the same each time: a first short run writes the placements the walk is planned
// from, a second plays the gathering to learn what the backpack then holds (the window's grid shows
// the stacks in backpack order, so where each crafted good lands follows from it), the third plays
// the whole day and night.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/界面坐标.h"
#include "support/游戏/测试工具.h"

namespace {

constexpr const char* k种子 = "7";
// Trees to fell: enough for the knife (木头 7, 碎石 2 with the stone), a campfire (木头 10, 橡胶 2),
// a wall (木头 10), a second campfire at dusk and apples for the night.
constexpr int k树数 = 16;
// A guard swings about twice a second.
constexpr int k挥砍间隔 = 30;

struct 点 {
    float x = 0, y = 0, z = 0;
};

std::vector<点> 读位置(const 平台::Json& 文件) {
    std::vector<点> 全部;
    for (const auto& r : 文件["生成列表"])
        全部.push_back(
            {r["位置"]["x"].get<float>(), r["位置"]["y"].get<float>(), r["位置"]["z"].get<float>()});
    return 全部;
}

float 平面距离(点 a, 点 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The script of the day and night, with the game clock it has played so far: a frame is one game
// second at normal speed (the clock starts at 10:00), and the backpack window stops the clock while
// it is open. A click, a key press and an element click each take two frames.
class 脚本 {
  public:
    std::string 文本;

    void 行(std::string s) {
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        文本 += s + "\n";
        auto 是 = [&](const char* 开头) { return s.rfind(开头, 0) == 0; };
        // The window stops the clock from the frame it opens; placing a building hides it, and the
        // clock runs until the placement is confirmed.
        const bool 停着 = 窗口开着 && !放置中;
        if (是("click 打开背包按钮")) 窗口开着 = true;
        if (是("click 关闭背包按钮")) 窗口开着 = false;
        if (是("click 建造")) 放置中 = true;
        if (是("click 确认建造按钮")) 放置中 = false;
        if (停着 && !是("click 建造")) return;
        if (是("frames "))
            已过 += std::stol(s.substr(7));
        else if (是("mouse click") || 是("key press") || 是("click "))
            已过 += 2;
    }
    void 帧(long n) {
        if (n > 0) 行("frames " + std::to_string(n));
    }
    void 目标(int 步) { 行("expect-text 画布/首个目标提示/文本 目标 " + std::to_string(步) + "/8"); }
    void 传送(点 p) {
        char 坐标[96];
        std::snprintf(坐标, sizeof 坐标, "dev teleport %.2f %.2f %.2f", p.x, p.y, p.z);
        行(坐标);
        帧(40); // landing
    }
    void 挥砍(int 次, int 间隔) {
        for (int i = 0; i < 次; ++i) {
            行("mouse click 640 450");
            帧(间隔);
        }
    }
    void 拾取(int 次) {
        for (int i = 0; i < 次; ++i) {
            行("key press E");
            帧(6);
        }
    }
    // Holds a walking key long enough to cover d units ("Horizontal" and "Vertical" ramp up, so a
    // short press covers less than speed × time).
    void 走(const char* 键, float d) {
        const long n = d >= 20.0f / 6.0f ? std::lround(d * 6.0f) : std::lround(std::sqrt(120.0f * d));
        if (n == 0) return;
        行(std::string("key down ") + 键);
        帧(n);
        行(std::string("key up ") + 键);
        帧(25);
    }
    static long 钟点(int 时, int 分) { return static_cast<long>(((时 - 10 + 24) % 24) * 3600 + 分 * 60); }
    void 等到(int 时, int 分) { 帧(钟点(时, 分) - 已过); }
    // Standing guard: a swing about twice a second until the clock shows 时:分.
    void 守到(int 时, int 分) {
        while (已过 + k挥砍间隔 + 2 <= 钟点(时, 分)) {
            行("mouse click 640 450");
            帧(k挥砍间隔);
        }
        等到(时, 分);
    }

  private:
    long 已过 = 0;
    bool 窗口开着 = false;
    bool 放置中 = false;
};

class 第一夜可执行文件 : public 测试::ExecutableTest {
  protected:
    int 运行(const 测试::TempDir& 目录, const std::string& 文本, bool 开发者) {
        auto r = 测试::run_game({.args = std::string("--headless --seed ") + k种子 + (开发者 ? " --dev" : ""),
                                 .save_dir = 目录.path(),
                                 .script = 文本});
        输出 = r.output;
        return r.status;
    }
    static 平台::Json 读(const 测试::TempDir& 目录, const std::string& 名) {
        return 平台::Json::parse(测试::读文件(目录.path() + "/" + 名));
    }
    static int 次数(const std::string& 文本, const std::string& 片段) {
        int n = 0;
        for (auto i = 文本.find(片段); i != std::string::npos; i = 文本.find(片段, i + 片段.size()))
            ++n;
        return n;
    }
    std::string 输出;
};

// The backpack's stacks in order, as its window's grid shows them: crafting takes the materials and
// appends the good, a stack used up leaves the grid.
class 背包次序 {
  public:
    explicit 背包次序(const 平台::Json& 文件) {
        for (const auto& s : 文件["物品列表"])
            if (s["数量"].get<int>() > 0)
                堆.emplace_back(s["物品名称"].get<std::string>(), s["数量"].get<int>());
    }
    int 数量(const std::string& 名) const {
        int n = 0;
        for (const auto& [名称, 数] : 堆)
            if (名称 == 名) n += 数;
        return n;
    }
    // The cell the good lands in.
    int 制作(const std::string& 名, const std::map<std::string, int>& 材料) {
        for (const auto& [材, 数] : 材料)
            取(材, 数);
        堆.emplace_back(名, 1);
        return static_cast<int>(堆.size()) - 1;
    }
    void 取(const std::string& 名, int 数) {
        for (auto& [名称, n] : 堆)
            if (名称 == 名) n -= 数;
        std::erase_if(堆, [](const auto& s) { return s.second <= 0; });
    }
    int 格(const std::string& 名) const {
        for (std::size_t i = 0; i < 堆.size(); ++i)
            if (堆[i].first == 名) return static_cast<int>(i);
        return -1;
    }

  private:
    std::vector<std::pair<std::string, int>> 堆;
};

const std::map<std::string, int> k木刀{{"木头", 7}, {"碎石", 2}};
const std::map<std::string, int> k木火堆{{"木头", 10}, {"橡胶", 2}};
const std::map<std::string, int> k木墙{{"木头", 10}};

TEST_F(第一夜可执行文件, 跟着目标做好准备活过第一夜) {
    测试::TempDir 世界;
    ASSERT_EQ(运行(世界, "frames 5\nclick 开始游戏按钮\nframes 30\nquit\n", false), 0) << 输出;
    const auto 树 = 读位置(读(世界, "树木数据.json"));
    const auto 石 = 读位置(读(世界, "石头数据.json"));
    ASSERT_FALSE(树.empty());
    ASSERT_FALSE(石.empty());

    // Sources with nothing else within 3 m, so a swing (it strikes all around) and a pickup stop
    // concern that one alone.
    auto 空旷 = [&](const 点& 源) {
        for (const auto& t : 树)
            if (&t != &源 && 平面距离(t, 源) < 3.5f) return false;
        for (const auto& r : 石)
            if (&r != &源 && 平面距离(r, 源) < 4.0f) return false;
        return true;
    };
    // Where to stand to strike: d from the source, on its most open side.
    auto 站位 = [&](const 点& 源, float d) {
        点 最好;
        float 最空 = -1e9f;
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 4.0f;
            const 点 p{源.x + d * std::cos(a), 源.y + 2.0f, 源.z + d * std::sin(a)};
            float 空 = 1e9f;
            for (const auto& t : 树)
                if (&t != &源) 空 = std::min(空, 平面距离(t, p) - 0.5f);
            for (const auto& r : 石)
                if (&r != &源) 空 = std::min(空, 平面距离(r, p) - 1.0f);
            if (空 > 最空) {
                最空 = 空;
                最好 = p;
            }
        }
        return 最好;
    };
    auto 离出生点 = [](const 点* a, const 点* b) { return std::hypot(a->x, a->z) < std::hypot(b->x, b->z); };
    std::vector<const 点*> 近树, 近石;
    for (const auto& t : 树)
        近树.push_back(&t);
    for (const auto& r : 石)
        近石.push_back(&r);
    std::sort(近树.begin(), 近树.end(), 离出生点);
    std::sort(近石.begin(), 近石.end(), 离出生点);

    脚本 s;
    s.行("frames 5");
    s.行("click 开始游戏按钮");
    s.帧(60);
    s.目标(1);
    // The nearest tree on foot, to its near side: along z, then along x.
    const 点 首 = *近树.front();
    const float dz = 首.z - (首.z > 0 ? 1.3f : -1.3f);
    s.走(dz > 0 ? "W" : "S", std::fabs(dz));
    s.走(首.x > 0 ? "D" : "A", std::fabs(首.x));
    s.挥砍(7, 15); // 30 health, 攻击 5
    s.帧(20);
    s.目标(2);
    // The goal line's way first: the top button of the pickup list, then E.
    for (int i = 0; i < 4; ++i) {
        s.行("mouse click 1100 222");
        s.帧(4);
    }
    s.拾取(2);
    s.传送({首.x, 首.y + 1.0f, 首.z}); // the stump: the drops lie in a ring round it
    s.拾取(5);
    s.目标(3);

    // A stone (40 health) and the nearest open trees; after each, E at the stand and on the stump.
    auto 采 = [&](const 点& 源, int 下, float 远) {
        s.传送(站位(源, 远));
        s.挥砍(下, 15);
        s.帧(20);
        s.拾取(4);
        s.传送({源.x, 源.y + 1.0f, 源.z});
        s.拾取(5);
    };
    const auto 石头 = std::find_if(近石.begin(), 近石.end(), [&](const 点* p) { return 空旷(*p); });
    ASSERT_NE(石头, 近石.end());
    采(**石头, 9, 1.7f);
    int 已砍 = 1;
    for (const 点* t : 近树)
        if (t != 近树.front() && 已砍 < k树数 && 空旷(*t)) {
            采(*t, 7, 1.3f);
            ++已砍;
        }
    ASSERT_EQ(已砍, k树数);
    s.行("log 采集完毕");
    const std::string 采集 = s.文本;

    // What the backpack holds after the gathering.
    测试::TempDir 试玩;
    ASSERT_EQ(运行(试玩, 采集 + "frames 10\nquit\n", true), 0) << 输出;
    背包次序 包(读(试玩, "背包数据.json"));
    ASSERT_GE(包.数量("木头"), 37) << 测试::读文件(试玩.path() + "/背包数据.json");
    ASSERT_GE(包.数量("橡胶"), 4);
    ASSERT_GE(包.数量("碎石"), 2);
    ASSERT_GE(包.数量("苹果"), 5);

    const std::string 详细 = "expect-text 画布/背包背景/背包的子级/物品详细信息/名称 ";
    auto 选 = [&](int 格, const std::string& 名) {
        ASSERT_GE(格, 0) << 名;
        s.行(测试::点击(测试::背包格子中心(格)));
        s.帧(2);
        s.行(详细 + 名);
    };
    auto 制作 = [&](const std::string& 名) {
        s.行("click " + 名);
        s.帧(2);
        s.行("click 制作");
        s.帧(2);
        s.行("expect-log 成功合成 " + 名);
    };
    auto 建造 = [&](int 格, const std::string& 名, int x, int y) {
        选(格, 名);
        s.行("click 建造");
        s.帧(3);
        s.行("mouse move " + std::to_string(x) + " " + std::to_string(y));
        s.帧(5);
        s.行("click 确认建造按钮");
        s.帧(3);
        s.行("expect-log 建筑已放置");
    };

    // Home, and the goal line's crafting, one step after another.
    s.传送({0.0f, 1.0f, 0.0f});
    s.行("click 打开背包按钮");
    s.帧(3);
    s.目标(4);
    制作("木刀");
    const int 刀格 = 包.制作("木刀", k木刀);
    s.目标(5);
    选(刀格, "木刀");
    s.行("click 装备");
    s.帧(2);
    s.目标(6);
    制作("木火堆");
    建造(包.制作("木火堆", k木火堆), "木火堆", 640, 330); // some 12 m ahead
    包.取("木火堆", 1);
    s.目标(7);
    制作("木墙");
    建造(包.制作("木墙", k木墙), "木墙", 760, 330); // 3 m to its right
    包.取("木墙", 1);
    s.目标(8);
    s.行("click 关闭背包按钮");
    s.帧(3);

    // To the campfire, on guard there through the afternoon.
    s.走("W", 10.0f);
    s.守到(17, 33);
    s.行("expect-text 时间文本 17:33:");
    s.行("expect-active 画布/入夜提醒/横幅 yes");
    s.行("expect-text 画布/入夜提醒/横幅/文本 天快黑了");
    // The warning's advice, whatever became of the morning's fire: a campfire by the wall.
    s.走("S", 10.0f);
    s.行("click 打开背包按钮");
    s.帧(3);
    制作("木火堆");
    建造(包.制作("木火堆", k木火堆), "木火堆", 640, 330);
    包.取("木火堆", 1);
    s.行("click 关闭背包按钮");
    s.帧(3);
    s.走("W", 10.0f);

    // The night, by the fire. The hunger bar warns below 20 % towards midnight: apples.
    s.守到(23, 30);
    s.行("expect-text 时间文本 23:3");
    s.行("click 打开背包按钮");
    s.帧(3);
    选(包.格("苹果"), "苹果");
    for (int i = 0; i < 5; ++i) {
        s.行("click 使用");
        s.帧(3);
    }
    s.行("click 关闭背包按钮");
    s.帧(3);
    // Morning: the last step passes at 06:00 and the line says so for a few seconds.
    s.守到(6, 1);
    s.行("expect-log 新手提示进度：8");
    s.行("expect-text 画布/首个目标提示/文本 完成了");
    s.守到(6, 5);
    s.行("quit");
    ASSERT_EQ(s.文本.find("dev give"), std::string::npos);

    测试::TempDir 存档;
    ASSERT_EQ(运行(存档, s.文本, true), 0) << 输出;
    const std::string 日志 = 测试::读文件(存档.path() + "/linye.log");
    for (int 步 = 1; 步 <= 8; ++步)
        EXPECT_EQ(次数(日志, "新手提示进度：" + std::to_string(步)), 1) << 步;
    EXPECT_EQ(次数(日志, "天快黑了的提醒已显示"), 1);
    EXPECT_EQ(次数(日志, "夜里的第一个敌人来了：僵尸"), 1);
    EXPECT_GE(次数(日志, "攻击 僵尸(Clone)"), 1) << "the night's zombies came to the fire";
    EXPECT_EQ(次数(日志, "[信息] 死亡"), 0);
    const auto 玩家 = 读(存档, "玩家数据.json");
    EXPECT_GT(玩家["生命值"].get<float>(), 0.0f) << 玩家.dump();
    const auto 偏好 = 读(存档, "偏好设置.prefs.json");
    EXPECT_EQ(偏好["int"]["存档"], 1);
    EXPECT_EQ(偏好["int"]["新手提示进度"], 100) << "the goal line is done";
    const auto 时间 = 读(存档, "时间数据.json");
    EXPECT_EQ(时间["日"], 2);
    EXPECT_EQ(时间["小时"], 6);
}

} // namespace
