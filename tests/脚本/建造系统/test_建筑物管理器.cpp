// The building registry: the file it writes, the buildings it rebuilds on continue (under the
// named parent or at the top level), template lookup by type, and damaged files.
#include <gtest/gtest.h>

#include "内容/建筑模板.h"
#include "平台/Preferences.h"
#include "平台/Storage.h"
#include "support/游戏/建造测试.h"

namespace {

using 平台::Json;
using 平台::Object;
using 平台::Vec3;

class 建筑物管理器测试 : public 测试::建造测试 {
  protected:
    std::string 文件() { return save_path("建筑物数据.json"); }
    Json 读文件() { return Json::parse(测试::读文件(文件())); }
    // Looks through the colliders, so an object without one is not found and one with several
    // would be listed once for each.
    std::vector<Object*> 名为(const std::string& 名称) {
        std::vector<Object*> 结果;
        for (auto* c : engine().find_components<平台::Collider>())
            if (c->object().name() == 名称) 结果.push_back(&c->object());
        return 结果;
    }
};

TEST_F(建筑物管理器测试, 新游戏写出空的建筑物列表) {
    EXPECT_TRUE(logged("新游戏"));
    const auto 根 = 读文件();
    ASSERT_TRUE(根.contains("建筑物数据"));
    EXPECT_TRUE(根["建筑物数据"].is_array());
    EXPECT_TRUE(根["建筑物数据"].empty());
}

TEST_F(建筑物管理器测试, 文件按声明顺序缩进写出并在继续时原样重建) {
    auto* 箱 = 放置("木宝箱", {4, 0, 4});
    auto* 墙 = 放置("木墙", {-3, 0, 2});
    ASSERT_TRUE(箱 && 墙);
    ASSERT_TRUE(注册表().保存建筑物数据());

    const std::string 文本 = 测试::读文件(文件());
    EXPECT_NE(文本.find("\n    "), std::string::npos) << "indented";
    const auto 根 = Json::parse(文本);
    ASSERT_EQ(根.size(), 1u);
    const auto& 列表 = 根["建筑物数据"];
    ASSERT_EQ(列表.size(), 2u);
    // Comparing the order works because the parsed object keeps its keys in file order. No key
    // holds a rotation, which is why rebuilt buildings are expected with the identity rotation
    // further down.
    const std::vector<std::string> 键序 = {"销毁时间", "建筑物ID", "位置", "建筑物类型", "缩放", "自己"};
    std::vector<std::string> 键;
    for (auto it = 列表[0].begin(); it != 列表[0].end(); ++it)
        键.push_back(it.key());
    EXPECT_EQ(键, 键序);
    EXPECT_EQ(列表[0]["建筑物类型"], "木宝箱(Clone)");
    EXPECT_EQ(列表[1]["建筑物类型"], "木墙(Clone)");
    EXPECT_EQ(列表[0]["销毁时间"], 300);
    EXPECT_EQ(列表[0]["位置"], Json::parse(R"J({"x": 4, "y": 0, "z": 4})J"));
    // The scale is written as zeros but not applied on loading: the rebuilt objects below are
    // expected at scale 1.
    EXPECT_EQ(列表[0]["缩放"], Json::parse(R"J({"x": 0, "y": 0, "z": 0})J"));
    EXPECT_EQ(列表[0]["自己"]["instanceID"], 箱->id());
    // Copied out before the restart, which ends the game that made them; after loading, the
    // records have to carry the same IDs.
    const std::string 箱ID = 列表[0]["建筑物ID"], 墙ID = 列表[1]["建筑物ID"];

    测试::重新启动();
    进入游戏(true);
    step();
    EXPECT_TRUE(logged("创建建筑物，类型: 木宝箱(Clone), 位置: (4.00, 0.00, 4.00), ID: " + 箱ID));
    ASSERT_EQ(注册表().建筑物数据.size(), 2u);
    auto* 父物体 = engine().find_by_name("建筑物父物体名称");
    ASSERT_NE(父物体, nullptr);
    EXPECT_EQ(注册表().建筑物父物体.get(), 父物体);
    const auto 箱子们 = 名为("木宝箱(Clone)");
    const auto 墙们 = 名为("木墙(Clone)");
    ASSERT_EQ(箱子们.size(), 1u);
    ASSERT_EQ(墙们.size(), 1u);
    for (auto* o : {箱子们[0], 墙们[0]}) {
        EXPECT_EQ(o->parent(), 父物体);
        EXPECT_EQ(o->rotation(), 平台::Quat(1, 0, 0, 0));
        EXPECT_EQ(o->local_scale(), Vec3(1));
        EXPECT_EQ(o->tag(), "建筑物");
    }
    EXPECT_EQ(箱子们[0]->position(), Vec3(4, 0, 4));
    EXPECT_EQ(墙们[0]->position(), Vec3(-3, 0, 2));
    EXPECT_EQ(注册表().建筑物数据[0].自己.get(), 箱子们[0]);
    EXPECT_EQ(注册表().建筑物数据[0].建筑物ID, 箱ID);
    EXPECT_EQ(注册表().建筑物数据[1].建筑物ID, 墙ID);
    // A chest takes the ID of its building record instead of a new one, so the ID stays the same
    // over saving and loading.
    EXPECT_EQ(箱子们[0]->get_component<宝箱>()->唯一ID, 箱ID);
    EXPECT_TRUE(箱子们[0]->get_component<宝箱>()->started());

    // Saved again, the types are unchanged.
    ASSERT_TRUE(注册表().保存建筑物数据());
    // Had the type gained one more (Clone) at each rebuild, it would grow from save to save.
    EXPECT_EQ(读文件()["建筑物数据"][0]["建筑物类型"], "木宝箱(Clone)");
    EXPECT_EQ(读文件()["建筑物数据"][1]["建筑物ID"], 墙ID);
}

TEST_F(建筑物管理器测试, 销毁的建筑读作没有对象) {
    auto* 墙 = 放置("木墙", {2, 0, 2});
    engine().destroy(墙);
    step();
    ASSERT_EQ(注册表().建筑物数据.size(), 1u);
    // The record outlives its object: the registry still holds 1 entry, its handle reads as null,
    // and the file gets instanceID 0 for it.
    EXPECT_EQ(注册表().建筑物数据[0].自己.get(), nullptr);
    ASSERT_TRUE(注册表().保存建筑物数据());
    EXPECT_EQ(读文件()["建筑物数据"][0]["自己"]["instanceID"], 0);
}

// A scene of its own: build mode's templates, the registry and a continued game, with or without
// the parent object the loader looks for by name.
class 建筑物重建测试 : public 测试::游戏测试, public ::testing::WithParamInterface<bool> {};

TEST_P(建筑物重建测试, 按类型找模板并放在父物体下或顶层) {
    const bool 有父物体 = GetParam();
    // The delimiter J is needed because the text contains )" after (Clone, which would end a plain
    // raw string early.
    测试::写文件(save_path("建筑物数据.json"), R"J({"建筑物数据": [
        {"销毁时间": 300, "建筑物ID": "a", "位置": {"x": 1, "y": 0, "z": 2}, "建筑物类型": "木塔(Clone)(Clone)",
         "缩放": {"x": 0, "y": 0, "z": 0}, "自己": {"instanceID": 77}},
        {"销毁时间": 120.5, "建筑物ID": "b", "位置": {"x": -5, "y": 1, "z": 0}, "建筑物类型": "不存在(Clone)"},
        {"建筑物ID": "c", "位置": {"x": 3, "y": 0, "z": -3}, "建筑物类型": "木宝箱"}
    ]})J");
    // The save flag is set before the scene loads so that the game starts as a continued one and
    // reads the file above.
    平台::Preferences::set_int("存档", 1);
    load("建造场景", [有父物体] {
        auto& e = 平台::engine();
        e.create("新游戏")->add_component<新游戏>();
        auto* 建造 = e.create("建造系统")->add_component<建造系统>();
        for (auto* t : 内容::建筑模板::全部())
            建造->建筑预制体.emplace_back(t);
        // The registry begins with a different parent, which shows that the lookup by name wins;
        // where no object has that name, the handle ends up null and the buildings stand at the
        // top level.
        e.create("建筑物管理器")->add_component<建筑物管理器>()->建筑物父物体 =
            平台::Handle<Object>(e.create("别的父物体"));
        if (有父物体) e.create("建筑物父物体名称");
    });
    step();
    auto& 表 = 建筑物管理器::单列->建筑物数据;
    ASSERT_EQ(表.size(), 3u);
    auto* 父物体 = engine().find_by_name("建筑物父物体名称");
    EXPECT_EQ(建筑物管理器::单列->建筑物父物体.get(), 父物体) << "the loader replaces the scene's parent";

    auto* 塔 = 表[0].自己.get();
    ASSERT_NE(塔, nullptr);
    // Both suffixes are stripped to find the template 木塔, and the copy made from it gets one
    // (Clone) again, while the record keeps the type as read.
    EXPECT_EQ(塔->name(), "木塔(Clone)");
    EXPECT_EQ(塔->parent(), 父物体);
    EXPECT_EQ(塔->position(), Vec3(1, 0, 2));
    EXPECT_EQ(表[1].自己.get(), nullptr);
    EXPECT_TRUE(logged("没有找到类型为 不存在(Clone) 的建筑物预制体"));
    EXPECT_FLOAT_EQ(表[1].销毁时间, 120.5f);
    ASSERT_NE(表[2].自己.get(), nullptr);
    EXPECT_EQ(表[2].自己->get_component<宝箱>()->唯一ID, "c");
    EXPECT_FLOAT_EQ(表[2].销毁时间, 300.0f) << "a missing key keeps the default";

    // The record without a template stays and is written back; every type is kept as it was read.
    ASSERT_TRUE(建筑物管理器::单列->保存建筑物数据());
    const auto 写出 = Json::parse(测试::读文件(save_path("建筑物数据.json")))["建筑物数据"];
    ASSERT_EQ(写出.size(), 3u);
    EXPECT_EQ(写出[0]["建筑物类型"], "木塔(Clone)(Clone)");
    EXPECT_EQ(写出[1]["建筑物类型"], "不存在(Clone)");
    EXPECT_EQ(写出[2]["建筑物类型"], "木宝箱");
    EXPECT_EQ(建筑物管理器::单列->获取建筑物预制体("木墙(Clone)(Clone)(Clone)")->name(), "木墙");
    // (Clone) is removed wherever it stands, not just at the end, so 木(Clone)墙 becomes 木墙. A
    // trailing space is not trimmed and makes the lookup return null.
    EXPECT_EQ(建筑物管理器::单列->获取建筑物预制体("木(Clone)墙"),
              建筑物管理器::单列->获取建筑物预制体("木墙"));
    EXPECT_EQ(建筑物管理器::单列->获取建筑物预制体("木墙 "), nullptr);
}

// 0: under the parent object, 1: at the top level.
INSTANTIATE_TEST_SUITE_P(父物体, 建筑物重建测试, ::testing::Values(true, false));

// Damaged files: what cannot be read is moved aside and counts as missing; bad records go, the
// rest stay.
struct 损坏情形 {
    std::string 名称;
    std::string 内容;
    // True when the text as a whole is unusable and no file remains at the path; false when only
    // records were dropped and the path still has a file. A .corrupt copy is expected in both
    // cases.
    bool 整个移走;
    std::size_t 留下;
};

class 建筑物文件损坏测试 : public 测试::游戏测试, public ::testing::WithParamInterface<损坏情形> {};

TEST_P(建筑物文件损坏测试, 损坏的文件移开而坏记录丢弃) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.名称);
    const std::string 路径 = save_path("建筑物数据.json");
    测试::写文件(路径, c.内容);
    进入游戏(true);
    step();
    auto& 表 = 建筑物管理器::单列->建筑物数据;
    EXPECT_EQ(表.size(), c.留下);
    EXPECT_TRUE(平台::Storage::exists(路径 + ".corrupt")) << "the damaged text is kept aside";
    EXPECT_EQ(平台::Storage::exists(路径), !c.整个移走);
    EXPECT_EQ(测试::读文件(路径 + ".corrupt"), c.内容);
    for (const auto& 信息 : 表) {
        EXPECT_EQ(信息.建筑物ID, "好");
        EXPECT_NE(信息.自己.get(), nullptr) << 信息.建筑物类型;
    }
}

const std::string k好记录 =
    R"J({"销毁时间": 300, "建筑物ID": "好", "位置": {"x": 2, "y": 0, "z": 2}, "建筑物类型": "木墙(Clone)"})J";

// The bad record comes first, so the good one survives only if reading goes on after a failure.
std::string 带记录(const std::string& 坏记录) {
    return R"J({"建筑物数据": [)J" + 坏记录 + ", " + k好记录 + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    文件, 建筑物文件损坏测试,
    ::testing::Values(
        损坏情形{"不是JSON", "{\"建筑物数据\": [", true, 0}, 损坏情形{"顶层是数组", "[]", true, 0},
        损坏情形{"列表不是数组", "{\"建筑物数据\": 5}", true, 0},
        损坏情形{"位置溢出", 带记录(R"J({"建筑物ID": "x", "位置": {"x": 1e999, "y": 0, "z": 0}})J"), false,
                 1},
        损坏情形{"位置超出浮点范围", 带记录(R"J({"建筑物ID": "x", "位置": {"x": 0, "y": -1e39, "z": 0}})J"),
                 false, 1},
        损坏情形{"位置不是数", 带记录(R"J({"建筑物ID": "x", "位置": {"x": "三", "y": 0, "z": 0}})J"), false,
                 1},
        损坏情形{"没有位置", 带记录(R"J({"建筑物ID": "x", "建筑物类型": "木墙(Clone)"})J"), false, 1},
        损坏情形{"记录不是对象", 带记录("7"), false, 1},
        // A million nested brackets once overflowed the stack when the bad record was logged.
        损坏情形{"嵌套过深",
                 带记录(R"J({"建筑物ID": "x", "深": )J" + std::string(1000000, '[') +
                        std::string(1000000, ']') + "}"),
                 true, 0}));

TEST_F(建筑物管理器测试, 溢出的销毁时间改为三百而没有ID的记录补上ID) {
    // The fixture has already started a new game, which writes its own building list; the restart
    // ends it before the test's file is put in place.
    测试::重新启动();
    测试::写文件(文件(), R"J({"建筑物数据": [
        {"销毁时间": 1e999, "建筑物ID": "火", "位置": {"x": 1, "y": 0, "z": 1}, "建筑物类型": "木墙(Clone)"},
        {"销毁时间": -4e39, "位置": {"x": 3, "y": 0, "z": 3}, "建筑物类型": "木宝箱(Clone)"}
    ]})J");
    进入游戏(true);
    step();
    auto& 表 = 注册表().建筑物数据;
    ASSERT_EQ(表.size(), 2u);
    // 1e999 exceeds a double and −4e39 exceeds a float; either becomes 300 and the record stays,
    // whereas an unusable position costs the whole record.
    EXPECT_FLOAT_EQ(表[0].销毁时间, 300.0f);
    EXPECT_FLOAT_EQ(表[1].销毁时间, 300.0f);
    EXPECT_TRUE(logged("建筑物记录的销毁时间无效，改为 300"));
    EXPECT_TRUE(测试::是UUID(表[1].建筑物ID)) << 表[1].建筑物ID;
    // The chest has to carry the ID made up for its record, or the two would no longer match.
    EXPECT_EQ(表[1].自己->get_component<宝箱>()->唯一ID, 表[1].建筑物ID);
}

} // namespace
