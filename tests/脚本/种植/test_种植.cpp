// Planting in the game scene: growth steps, the planting file (round trip, the old place beside the
// save directory, damaged files), and the harvest of a crop by its growth stage.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "内容/世界模板.h"
#include "内容/建筑模板.h"
#include "平台/Storage.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "support/游戏/测试工具.h"
#include "脚本/种植/种植.h"
#include "脚本/种植/种植属性.h"
#include "脚本/脚本优化/对象池.h"

namespace {

// The error_code overload of remove reports through ec instead of throwing, so deleting a file
// that is not there is harmless.
void 删除(const std::string& 路径) {
    std::error_code ec;
    std::filesystem::remove(平台::Storage::to_path(路径), ec);
}

// Lines that are exactly the text (a fragment like "小" is part of many other lines).
int 整行次数(const std::string& 文本) {
    // Counts over everything captured since the last clear_capture(), so a caller that wants a
    // count for one action has to clear first.
    const auto& 行们 = 平台::Log::captured();
    return static_cast<int>(
        std::count_if(行们.begin(), 行们.end(), [&](const auto& l) { return l.text == 文本; }));
}

using 平台::Json;
using 平台::Object;
using 平台::Vec3;

// Each test starts inside a new game with one frame already run. Crops are added by hand to the
// manager's list, and growth steps are called directly, so no test waits for game time.
class 种植测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
    }
    // Looks the singleton up on every call, so the same expression still reaches the current
    // manager after 继续() has restarted the game.
    种植& 管理器() { return *种植::单列; }
    std::string 文件() { return save_path("种植数据.json"); }
    Json 读文件() { return Json::parse(测试::读文件(文件())); }
    Object* 模板(const std::string& 名称) {
        for (auto* t : 内容::建筑模板::全部())
            if (t->name() == 名称) return t;
        // An unknown name gives null, and 种下 passes the result straight to instantiate, so use
        // only names that exist among the building templates.
        return nullptr;
    }
    // A crop as build mode plants it: in the world at the scale, with its record in the growing list.
    Object* 种下(const std::string& 名称, Vec3 位置, float 物体缩放 = 0.3f) {
        auto* o = engine().instantiate(模板(名称), 位置, 平台::Quat(1, 0, 0, 0));
        o->set_local_scale(Vec3(物体缩放));
        // The record starts at 0.3 whatever 物体缩放 is. Object and record therefore differ until a
        // growth step, which lets tests tell which of the two a piece of code reads.
        种植信息 信息(位置, o->name(), Vec3(0.3f));
        // The handle ties the record to its object; growth and harvest tests rely on this pairing.
        信息.自己 = 平台::Handle<Object>(o);
        管理器().种植列表.push_back(std::move(信息));
        return o;
    }
    // Restarts and enters the saved game rather than a new one. Object pointers taken earlier
    // belong to the previous run, so tests look crops up again with 名为().
    void 继续() {
        测试::重新启动();
        进入游戏(true);
        step();
    }
    std::vector<Object*> 名为(const std::string& 名称) {
        std::vector<Object*> 结果;
        // Goes by the 种植属性 component, so a record without an object in the world is not counted.
        // Instantiated crops carry the "(Clone)" suffix in their name.
        for (auto* a : engine().find_components<种植属性>())
            if (a->object().name() == 名称) 结果.push_back(&a->object());
        return 结果;
    }
};

TEST_F(种植测试, 新游戏写出两个空列表且文件在存档目录里) {
    const auto 根 = 读文件();
    ASSERT_EQ(根.size(), 2u);
    // Pins the key order in the file: 种植列表 comes first, although sorting the keys by their bytes
    // would put 成熟列表 first.
    EXPECT_EQ(根.begin().key(), "种植列表");
    EXPECT_EQ(根["种植列表"], Json::array());
    EXPECT_EQ(根["成熟列表"], Json::array());
    EXPECT_FALSE(平台::Storage::exists(种植::旧文件路径()));
}

TEST_F(种植测试, 每次成长的缩放与成熟时机) {
    auto* 苗 = 种下("玉米苗", {3, 0, 3});
    struct 行 {
        int 步数;
        float 缩放;
        bool 成熟;
    };
    // Each step adds about 0.01617 to the starting 0.3: 12 steps give 0.49404, 43 give 0.99531,
    // and the 44th passes 1.0 and matures the crop. 步数 is a running total, so rows must stay in
    // ascending order.
    const 行 表[] = {{1, 0.31617f, false},  {12, 0.49404f, false}, {13, 0.51021f, false},
                     {25, 0.70425f, false}, {43, 0.99531f, false}, {44, 1.01148f, true}};
    int 已走 = 0;
    for (const auto& r : 表) {
        for (; 已走 < r.步数; ++已走)
            ASSERT_TRUE(管理器().植物成长());
        const auto& 列表 = r.成熟 ? 管理器().成熟列表 : 管理器().种植列表;
        ASSERT_EQ(列表.size(), 1u) << r.步数;
        EXPECT_NEAR(列表[0].缩放.x, r.缩放, 1e-4f) << r.步数;
        EXPECT_EQ(列表[0].缩放, Vec3(列表[0].缩放.x)) << "equal on all axes";
        EXPECT_EQ(苗->local_scale(), 列表[0].缩放) << "the crop's scale follows its record";
        EXPECT_EQ(r.成熟 ? 管理器().种植列表.size() : 管理器().成熟列表.size(), 0u);
        // Nothing here calls 保存信息, so finding the new scale on disk shows that a growth step
        // writes the file itself.
        const auto 根 = 读文件();
        EXPECT_NEAR(根[r.成熟 ? "成熟列表" : "种植列表"][0]["缩放"]["x"].get<float>(), r.缩放, 1e-4f);
    }
    // Matured crops grow no further.
    管理器().植物成长();
    EXPECT_NEAR(管理器().成熟列表[0].缩放.x, 1.01148f, 1e-4f);
}

// Guards the move between lists while they are being walked. Skipping the element after a removed
// one would leave the second crop behind or cost the third a step, ending it near 0.9306 instead
// of 0.9468.
TEST_F(种植测试, 相邻两株同一步成熟且后面的照常生长) {
    种下("玉米苗", {1, 0, 1});
    种下("玉米苗", {2, 0, 1});
    种下("玉米苗", {3, 0, 1});
    // The third was planted later: it is four steps behind.
    for (auto& 信息 : 管理器().种植列表)
        if (信息.位置.x == 3) 信息.缩放 = Vec3(0.3f - 4 * 种植::每步成长);
    for (int i = 0; i < 44; ++i)
        管理器().植物成长();
    ASSERT_EQ(管理器().成熟列表.size(), 2u);
    EXPECT_EQ(管理器().成熟列表[0].位置.x, 1);
    EXPECT_EQ(管理器().成熟列表[1].位置.x, 2);
    ASSERT_EQ(管理器().种植列表.size(), 1u);
    EXPECT_NEAR(管理器().种植列表[0].缩放.x, 0.3f + 40 * 种植::每步成长, 1e-4f);
}

// The objects start at 0.03 and 0.1 but their records at 0.3, so one step sets both to 0.31617:
// the scale is taken from the record, not added to the object's own.
TEST_F(种植测试, 第一步把树和石头的小缩放换成记录的缩放) {
    auto* 树 = 种下("树", {4, 0, 0}, 0.03f);
    auto* 石 = 种下("石头", {6, 0, 0}, 0.1f);
    管理器().植物成长();
    EXPECT_NEAR(树->local_scale().x, 0.31617f, 1e-5f);
    EXPECT_NEAR(石->local_scale().x, 0.31617f, 1e-5f);
}

TEST_F(种植测试, 继续时按记录的缩放重建并接着生长) {
    种下("玉米苗", {5, 0, 5});
    种下("石头", {-5, 0, 5}, 0.1f);
    for (int i = 0; i < 44; ++i)
        管理器().植物成长();
    // Planted after the other two have matured, so it gets only three steps and is saved at about
    // 0.3485, still growing.
    种下("树", {0, 0, -6}, 0.03f);
    for (int i = 0; i < 3; ++i)
        管理器().植物成长();
    ASSERT_EQ(管理器().成熟列表.size(), 2u);

    继续();
    EXPECT_TRUE(logged("创建建筑物，类型: 树(Clone), 位置: (0.00, 0.00, -6.00)"));
    ASSERT_EQ(管理器().种植列表.size(), 1u);
    ASSERT_EQ(管理器().成熟列表.size(), 2u);
    auto* 父物体 = engine().find_by_name("建筑物父物体名称");
    const auto 树们 = 名为("树(Clone)");
    ASSERT_EQ(树们.size(), 1u);
    EXPECT_EQ(树们[0]->parent(), 父物体);
    EXPECT_EQ(树们[0]->position(), Vec3(0, 0, -6));
    EXPECT_NEAR(树们[0]->local_scale().x, 0.3f + 3 * 种植::每步成长, 1e-4f);
    // The loaded record must point at the rebuilt object, or the growth step below would change
    // the record without resizing the tree.
    EXPECT_EQ(管理器().种植列表[0].自己.get(), 树们[0]);
    const auto 玉米们 = 名为("玉米苗(Clone)");
    ASSERT_EQ(玉米们.size(), 1u);
    EXPECT_GE(玉米们[0]->local_scale().x, 1.0f);
    管理器().植物成长();
    EXPECT_NEAR(树们[0]->local_scale().x, 0.3f + 4 * 种植::每步成长, 1e-4f);
}

TEST_F(种植测试, 旧位置的文件在继续时迁入存档目录) {
    const std::string 旧 = 种植::旧文件路径();
    ASSERT_NE(旧, 文件());
    const std::string 文本 =
        R"J({"种植列表": [{"位置": {"x": 2, "y": 0, "z": 7}, "建筑物类型": "玉米苗(Clone)",
            "缩放": {"x": 0.5, "y": 0.5, "z": 0.5}, "自己": {"instanceID": 0}}], "成熟列表": []})J";
    测试::写文件(旧, 文本);
    // The new game in SetUp has already written a file here, and that one would take precedence
    // over the old place.
    删除(文件());
    测试::当作旧版存档();
    继续();
    EXPECT_TRUE(logged("种植数据已从旧位置迁移"));
    ASSERT_EQ(管理器().种植列表.size(), 1u);
    EXPECT_EQ(名为("玉米苗(Clone)").size(), 1u);
    ASSERT_TRUE(管理器().植物成长());
    EXPECT_NEAR(读文件()["种植列表"][0]["缩放"]["x"].get<float>(), 0.5f + 种植::每步成长, 1e-5f);
    // The old path lies outside the save directory, and the new-game test expects nothing there,
    // so it is cleared by hand.
    删除(旧);
}

TEST_F(种植测试, 两处都有文件时存档目录里的为准) {
    const std::string 旧 = 种植::旧文件路径();
    // The two files hold different crops, 石头 here and 玉米苗 in the save directory, so the loaded
    // type shows which one was read.
    测试::写文件(旧, R"J({"种植列表": [{"位置": {"x": 9, "y": 0, "z": 9}, "建筑物类型": "石头(Clone)",
                       "缩放": {"x": 0.4, "y": 0.4, "z": 0.4}}], "成熟列表": []})J");
    种下("玉米苗", {1, 0, 2});
    // 种下 only changes memory; without a growth step the record reaches the file through this call.
    ASSERT_TRUE(管理器().保存信息());
    继续();
    EXPECT_FALSE(logged("种植数据已从旧位置迁移"));
    ASSERT_EQ(管理器().种植列表.size(), 1u);
    EXPECT_EQ(管理器().种植列表[0].建筑物类型, "玉米苗(Clone)");
    删除(旧);
}

TEST_F(种植测试, 没有文件时一行日志且没有作物) {
    删除(文件());
    测试::当作旧版存档();
    继续();
    EXPECT_TRUE(logged("没有找到建筑物数据！"));
    EXPECT_TRUE(管理器().种植列表.empty());
    EXPECT_TRUE(名为("玉米苗(Clone)").empty());
}

TEST_F(种植测试, 损坏的文件移开而坏记录丢弃或修正) {
    测试::当作旧版存档();
    测试::写文件(文件(), "{ 不是 JSON");
    继续();
    EXPECT_TRUE(平台::Storage::exists(文件() + ".corrupt"));
    EXPECT_TRUE(logged("没有找到建筑物数据！"));

    // Three kinds of bad record: 1e999 overflows to no finite position and is dropped, a negative
    // scale is reset to 0.3 on all axes, and an unknown type keeps its record but gets no object.
    // Two of three remain.
    测试::写文件(文件(), R"J({"种植列表": [
        {"位置": {"x": 1e999, "y": 0, "z": 0}, "建筑物类型": "玉米苗(Clone)", "缩放": {"x": 0.4, "y": 0.4, "z": 0.4}},
        {"位置": {"x": 1, "y": 0, "z": 0}, "建筑物类型": "玉米苗(Clone)", "缩放": {"x": -1, "y": 0.4, "z": 0.4}},
        {"位置": {"x": 2, "y": 0, "z": 0}, "建筑物类型": "未知作物(Clone)", "缩放": {"x": 0.6, "y": 0.6, "z": 0.6}}],
        "成熟列表": []})J");
    继续();
    ASSERT_EQ(管理器().种植列表.size(), 2u);
    EXPECT_EQ(管理器().种植列表[0].缩放, Vec3(0.3f));
    EXPECT_TRUE(logged("没有找到类型为 未知作物(Clone) 的建筑物预制体"));
    // The record with no template stays and is saved again.
    ASSERT_TRUE(管理器().保存信息());
    EXPECT_EQ(读文件()["种植列表"].size(), 2u);

    // A million nested brackets once overflowed the stack; now the file is damaged like any other.
    const std::string 深 =
        R"J({"种植列表": [{"深": )J" + std::string(1000000, '[') + std::string(1000000, ']') + "}]}";
    // The brackets balance, so the nesting depth alone makes this file damaged.
    测试::写文件(文件(), 深);
    测试::当作旧版存档();
    继续();
    // The exact text also shows that the newer damaged file replaced the .corrupt left by the
    // first part of this test.
    EXPECT_EQ(测试::读文件(文件() + ".corrupt"), 深);
    EXPECT_TRUE(logged("嵌套超过 64 层"));
}

// ---------------------------------------------------------------- harvest

class 收获测试 : public 种植测试 {
  protected:
    // Drops are taken from the pool, so the fall in this number across a harvest is the number
    // dropped.
    std::size_t 空闲(const char* 模板名) { return 对象池::单列->空闲数量(内容::世界模板::拾取物(模板名)); }
};

TEST_F(收获测试, 缩放决定阶段) {
    using 段 = 种植属性::成熟阶段;
    // Pins the edges: 0.5 is still 幼苗, while 0.7 and 1.0 already belong to the higher stage.
    const std::pair<float, 段> 表[] = {{0.03f, 段::幼苗},     {0.49404f, 段::幼苗},   {0.5f, 段::幼苗},
                                       {0.505f, 段::阶段一},  {0.51021f, 段::阶段一}, {0.69f, 段::阶段一},
                                       {0.7f, 段::阶段二},    {0.99531f, 段::阶段二}, {1.0f, 段::阶段三},
                                       {1.01148f, 段::阶段三}};
    for (const auto& [缩放, 阶段] : 表)
        EXPECT_EQ(种植属性::阶段(缩放), 阶段) << 缩放;
}

TEST_F(收获测试, 玉米苗按阶段掉落并且记录随之移除) {
    struct 行 {
        float 缩放;
        int 种子最少, 种子最多, 玉米最少, 玉米最多;
        bool 小;
    };
    // 缩放 sets only the object's scale and every record stays at 0.3, so the differing drops show
    // that harvest reads the stage from the object.
    const 行 表[] = {{0.49404f, 1, 1, 0, 0, true},
                     {0.51021f, 1, 1, 0, 1, false},
                     {0.99531f, 1, 1, 1, 2, false},
                     {1.01148f, 1, 2, 3, 4, false}};
    for (const auto& r : 表) {
        SCOPED_TRACE(r.缩放);
        auto* 苗 = 种下("玉米苗", {4, 0, 4}, r.缩放);
        step();
        const auto 种子前 = 空闲("掉落_玉米种子"), 玉米前 = 空闲("掉落_玉米");
        平台::Log::clear_capture();
        auto* 属性 = 苗->get_component<种植属性>();
        ASSERT_EQ(属性->生命值, 10.0f);
        // 4 of 10 health leaves the crop standing, so nothing may drop yet.
        属性->受伤(4);
        EXPECT_EQ(种子前 - 空闲("掉落_玉米种子"), 0u) << "still standing";
        属性->受伤(100);
        // In the first three rows a second drop would give at least two seeds and break the
        // maximum of one.
        属性->受伤(100); // dies once
        const int 种子 = static_cast<int>(种子前 - 空闲("掉落_玉米种子"));
        const int 玉米 = static_cast<int>(玉米前 - 空闲("掉落_玉米"));
        EXPECT_GE(种子, r.种子最少);
        EXPECT_LE(种子, r.种子最多);
        EXPECT_GE(玉米, r.玉米最少);
        EXPECT_LE(玉米, r.玉米最多);
        EXPECT_EQ(整行次数("小"), r.小 ? 1 : 0);
        EXPECT_TRUE(管理器().种植列表.empty()) << "the harvested crop's record is gone";
        step();
        EXPECT_TRUE(名为("玉米苗(Clone)").empty());
        // Back into the pool for the next row.
        for (auto* 交互 : engine().find_components<池对象标识>())
            if (交互->object().active_in_hierarchy()) 对象池::单列->回收对象(&交互->object());
    }
}

TEST_F(收获测试, 收获过的成熟作物继续后不再出现) {
    auto* 苗 = 种下("石头", {-4, 0, 4}, 0.1f);
    for (int i = 0; i < 44; ++i)
        管理器().植物成长();
    ASSERT_EQ(管理器().成熟列表.size(), 1u);
    step();
    苗->get_component<种植属性>()->受伤(1000);
    EXPECT_TRUE(管理器().成熟列表.empty());
    // Writes the list without the harvested crop, so the restart has no record to rebuild it from.
    ASSERT_TRUE(管理器().保存信息());
    继续();
    EXPECT_TRUE(名为("石头(Clone)").empty());
}

TEST_F(收获测试, 没有该阶段的掉落表时什么也不掉但作物消失) {
    // 0.8 falls in 阶段二, the stage whose drop entry is erased below.
    auto* 苗 = 种下("玉米苗", {4, 0, -4}, 0.8f);
    step();
    auto* 属性 = 苗->get_component<种植属性>();
    std::erase_if(属性->阶段掉落物, [](const auto& d) { return d.阶段 == 种植属性::成熟阶段::阶段二; });
    const auto 种子前 = 空闲("掉落_玉米种子"), 玉米前 = 空闲("掉落_玉米");
    属性->受伤(100);
    EXPECT_EQ(空闲("掉落_玉米种子"), 种子前);
    EXPECT_EQ(空闲("掉落_玉米"), 玉米前);
    step();
    EXPECT_TRUE(名为("玉米苗(Clone)").empty());
}

} // namespace
