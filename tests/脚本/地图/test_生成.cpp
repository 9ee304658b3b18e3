// The tree and stone spawners on a real terrain: a new game scatters and writes, a continue places
// the file's records again, and a lost or damaged file is regenerated.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/游戏/世界测试工具.h"
#include "脚本/地图/树木生成.h"
#include "脚本/地图/生成/石头生成.h"
#include "support/游戏/测试工具.h"

namespace {

using 平台::Object;
using 平台::Vec3;

class 生成测试 : public 测试::EngineTest {
  protected:
    // A terrain with real hills, so heights are not all 0.
    平台::Terrain* 山地() {
        auto* o = engine().create("地形");
        auto* t = o->add_component<平台::Terrain>();
        平台::TerrainGenerator::Settings s;
        s.position = {-50, 0, -50};
        s.size = {100, 20, 100};
        s.resolution = 33;
        平台::TerrainGenerator(7, s).apply(*t);
        return t;
    }
    // A game scene with one spawner of type T placing 数量 copies of a marked template.
    template <class T> T* 进入(bool 继续, int 数量) {
        平台::Preferences::set_int("存档", 继续 ? 1 : 0);
        T* 生成器 = nullptr;
        load("游戏场景", [&] {
            engine().create("新游戏")->add_component<新游戏>();
            模板 = engine().create_template("资源");
            模板->set_local_scale({1, 2, 1});
            地形 = 山地();
            父 = engine().create("父物体");
            生成器 = engine().create("生成")->template add_component<T>();
            生成器->地形 = 平台::Handle<平台::Terrain>(地形);
            生成器->预制体 = 平台::Handle<Object>(模板);
            生成器->父物体 = 平台::Handle<Object>(父);
            生成器->生成数量 = 数量;
        });
        step();
        return 生成器;
    }
    平台::Json 读(const std::string& 名) { return 平台::Json::parse(测试::读文件(save_path(名))); }

    Object* 模板 = nullptr;
    Object* 父 = nullptr;
    平台::Terrain* 地形 = nullptr;
};

template <class T> void 检查新游戏(T* g, const std::string& 文件, 平台::Terrain* 地形, Object* 父) {
    SCOPED_TRACE(文件);
    ASSERT_EQ(g->生成列表.size(), 25u);
    ASSERT_EQ(父->child_count(), 25u);
    const std::string 文本 = 测试::读文件(g->文件路径());
    EXPECT_NE(文本.find("\n    \"生成列表\": [\n"), std::string::npos) << "pretty-printed";
    const auto j = 平台::Json::parse(文本);
    ASSERT_EQ(j["生成列表"].size(), 25u);
    std::vector<std::string> 键;
    for (auto& [k, v] : j["生成列表"][0].items())
        键.push_back(k);
    EXPECT_EQ(键, (std::vector<std::string>{"名称", "位置", "类型", "缩放", "存储自己", "预制体名称"}));
    for (int i = 0; i < 25; ++i) {
        const auto& r = j["生成列表"][i];
        EXPECT_EQ(r["名称"], "生成" + std::to_string(i));
        EXPECT_EQ(r["类型"], "生成");
        EXPECT_EQ(r["存储自己"]["instanceID"], 0);
        const Vec3 p{r["位置"]["x"].get<float>(), r["位置"]["y"].get<float>(), r["位置"]["z"].get<float>()};
        EXPECT_TRUE(p.x >= -50 && p.x <= 50 && p.z >= -50 && p.z <= 50);
        EXPECT_NEAR(p.y, 地形->sample_height(p.x, p.z), 1e-4);
        const Object* o = 父->child(i);
        EXPECT_LT(glm::length(o->position() - p), 1e-4);
        EXPECT_EQ(o->local_scale(), Vec3(1, 2, 1)) << "new objects keep the template's scale";
    }
}

TEST_F(生成测试, 新游戏撒满地形并写出文件) {
    auto* 树 = 进入<树木生成>(false, 25);
    检查新游戏(树, "树木数据.json", 地形, 父);
    EXPECT_EQ(树木生成::单列.get(), 树);
    EXPECT_TRUE(logged("保存数据被调用: 树木数据.json"));
    EXPECT_TRUE(logged("开始生成，目标数量: 25"));
    EXPECT_TRUE(logged("生成完成，生成列表数量: 树木数据容器"));

    auto* 石 = 进入<石头生成>(false, 25);
    检查新游戏(石, "石头数据.json", 地形, 父);
    EXPECT_EQ(石头生成::单列.get(), 石);
    EXPECT_TRUE(logged("保存数据被调用: 石头数据.json"));

    进入<树木生成>(false, 0);
    EXPECT_TRUE(读("树木数据.json")["生成列表"].empty());
    EXPECT_EQ(父->child_count(), 0u);
}

TEST_F(生成测试, 继续游戏按文件放回) {
    // What becomes of the file: left alone, moved aside whole (then regenerated), or copied aside
    // because some of its records were dropped.
    enum 去向 { 不动, 移开, 复制 };
    struct 例 {
        const char* 名;
        const char* 文件;   // null: no file at all
        std::size_t 放置数; // objects placed
        bool 重新生成;      // regenerated as a new game would
        去向 文件去向;
        std::vector<Vec3> 缩放; // of the placed objects, in order
    };
    // JSON has no infinities: a number past the float range (1e300) is what reads back as one, and
    // one past the double range (1e999) cannot even be parsed as a number.
    const 例 表[] = {
        {"有效",
         R"({"生成列表":[{"名称":"生成0","位置":{"x":1,"y":2,"z":3},"类型":"生成","缩放":{"x":2,"y":2,"z":2}},
                         {"名称":"生成1","位置":{"x":4,"y":5,"z":6},"类型":"生成","缩放":{"x":1,"y":0,"z":1}},
                         {"名称":"生成2","位置":{"x":7,"y":8,"z":9},"类型":"生成","缩放":{"x":1,"y":-3,"z":1}},
                         {"名称":"生成3","位置":{"x":0,"y":0,"z":0},"类型":"生成","缩放":{"x":1e300,"y":1,"z":1}},
                         {"名称":"生成4","位置":{"x":0,"y":1,"z":0},"类型":"生成","缩放":{"x":1e999,"y":3,"z":3}}]})",
         5,
         false,
         不动,
         {Vec3(2), Vec3(1), Vec3(1), Vec3(1), Vec3(1)}},
        {"位置无效的记录被跳过",
         R"({"生成列表":[{"名称":"生成0","位置":{"x":1e300,"y":0,"z":0}},{"名称":"生成1","位置":{"x":1,"y":"高","z":0}},
                         {"名称":"生成2"},{"名称":"生成3","位置":{"x":1,"y":1,"z":1}}]})",
         1,
         false,
         复制,
         {Vec3(1)}},
        {"一个溢出的数只跳过那一条",
         R"({"生成列表":[{"名称":"生成0","位置":{"x":1e999,"y":0,"z":0}},{"名称":"生成1","位置":{"x":2,"y":1,"z":2}},
                         {"名称":"生成2","位置":{"x":3,"y":1,"z":3}}]})",
         2,
         false,
         复制,
         {Vec3(1), Vec3(1)}},
        {"空列表就是没有", R"({"生成列表":[]})", 0, false, 不动, {}},
        {"没有列表", R"({"别的":1})", 12, true, 移开, {}},
        {"空对象", R"({})", 12, true, 移开, {}},
        {"列表为空值", R"({"生成列表":null})", 12, true, 移开, {}},
        {"记录全都无效",
         R"({"生成列表":[{"名称":"生成0","位置":{"x":1e999,"y":0,"z":0}},{"名称":"生成1"},7]})",
         12,
         true,
         移开,
         {}},
        {"缺失", nullptr, 12, true, 不动, {}},
        {"损坏", R"({"生成列表":[{"名称":)", 12, true, 移开, {}},
        {"列表不是数组", R"({"生成列表":"树"})", 12, true, 移开, {}},
        {"根不是对象", R"([1,2])", 12, true, 移开, {}},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(e.名);
        const std::string 路径 = save_path("树木数据.json");
        std::filesystem::remove(路径);
        std::filesystem::remove(路径 + ".corrupt");
        if (e.文件) 测试::写文件(路径, e.文件);
        平台::Log::clear_capture();
        auto* 树 = 进入<树木生成>(true, 12);
        ASSERT_EQ(父->child_count(), e.放置数);
        EXPECT_EQ(树->生成列表.size(), e.放置数);
        for (std::size_t i = 0; i < e.缩放.size(); ++i)
            EXPECT_EQ(父->child(i)->local_scale(), e.缩放[i]);
        EXPECT_EQ(logged("按新游戏重新生成"), e.重新生成);
        EXPECT_EQ(平台::Storage::exists(路径 + ".corrupt"), e.文件去向 != 不动);
        if (e.文件去向 != 不动) {
            EXPECT_EQ(测试::读文件(路径 + ".corrupt"), e.文件) << "the damaged text is kept";
        }
        if (e.文件去向 == 移开) {
            EXPECT_TRUE(logged("已损坏，已移至")) << log_text();
        }
        if (e.文件去向 == 复制) {
            EXPECT_EQ(log_count("跳过了位置无效的生成记录"), 1) << log_text();
            EXPECT_TRUE(logged("原文件已复制为"));
        }
        if (e.文件 == nullptr) {
            EXPECT_TRUE(logged("数据文件不存在!"));
        }
        if (e.重新生成)
            EXPECT_EQ(读("树木数据.json")["生成列表"].size(), 12u) << "the file is written again";
        else
            EXPECT_TRUE(logged("加载的生成列表数量: " + std::to_string(e.放置数)));
    }
    // A restored record's position is the object's.
    测试::写文件(save_path("树木数据.json"),
                 R"({"生成列表":[{"名称":"生成0","位置":{"x":1.5,"y":2,"z":-3}}]})");
    进入<树木生成>(true, 12);
    EXPECT_EQ(父->child(0)->position(), Vec3(1.5f, 2, -3));
    EXPECT_EQ(父->child(0)->local_scale(), Vec3(1)) << "a missing scale is (1, 1, 1)";
}

TEST_F(生成测试, 移不开损坏的文件时如实记录并照样重新生成) {
    const std::string 路径 = save_path("树木数据.json");
    测试::写文件(路径, R"({"别的":1})");
    // A directory where the damaged file would go: the move fails.
    std::filesystem::create_directories(平台::Storage::to_path(路径 + ".corrupt") / "占位");
    进入<树木生成>(true, 12);
    EXPECT_TRUE(logged("但无法移至")) << log_text();
    EXPECT_FALSE(logged("已损坏，已移至"));
    EXPECT_EQ(父->child_count(), 12u) << "the game goes on with a new forest";
}

TEST_F(生成测试, 销毁生成只去掉第一条匹配的记录且不写文件) {
    测试::写文件(
        save_path("石头数据.json"),
        R"({"生成列表":[{"名称":"生成0","位置":{"x":1,"y":0,"z":1}},{"名称":"生成1","位置":{"x":2,"y":0,"z":2}},
                                 {"名称":"生成2","位置":{"x":1,"y":0,"z":1}}]})");
    const std::string 原文 = 测试::读文件(save_path("石头数据.json"));
    auto* 石 = 进入<石头生成>(true, 0);
    石->销毁生成({1.000001f, 0, 1});
    ASSERT_EQ(石->生成列表.size(), 2u);
    EXPECT_EQ(石->生成列表[0].名称, "生成1");
    EXPECT_EQ(石->生成列表[1].名称, "生成2");
    石->销毁生成({1.1f, 0, 1});
    EXPECT_EQ(石->生成列表.size(), 2u) << "no record that far off";
    EXPECT_EQ(测试::读文件(save_path("石头数据.json")), 原文);
    石->保存数据();
    EXPECT_EQ(读("石头数据.json")["生成列表"].size(), 2u);
}

// The autosave writes the trees every 30 seconds and reuses their text while the list is unchanged;
// a felled or added tree must still reach the file.
TEST_F(生成测试, 树木文件在列表不变时原样重写且跟得上列表的变化) {
    auto* 树 = 进入<树木生成>(false, 5);
    const std::string 原文 = 测试::读文件(save_path("树木数据.json"));
    std::filesystem::remove(平台::Storage::to_path(save_path("树木数据.json")));
    ASSERT_TRUE(树->保存数据());
    EXPECT_EQ(测试::读文件(save_path("树木数据.json")), 原文);

    树->销毁生成(树->生成列表[2].位置);
    ASSERT_TRUE(树->保存数据());
    auto j = 读("树木数据.json")["生成列表"];
    ASSERT_EQ(j.size(), 4u);
    for (const auto& 记录 : j)
        EXPECT_NE(记录["名称"], "生成2");

    树->生成列表[0].缩放 = {2, 2, 2};
    树->生成列表.push_back(树->生成列表[1]);
    树->生成列表.back().名称 = "新树";
    ASSERT_TRUE(树->保存数据());
    j = 读("树木数据.json")["生成列表"];
    ASSERT_EQ(j.size(), 5u);
    EXPECT_EQ(j[0]["缩放"]["x"], 2.0);
    EXPECT_EQ(j[4]["名称"], "新树");
}

} // namespace
