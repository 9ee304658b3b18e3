// The chest file: one record per chest id in the order the chests first reported, written whole
// and read back into the rebuilt chests on continue; the developer keys; damaged files.
#include <gtest/gtest.h>

#include "平台/Storage.h"
#include "support/游戏/建造测试.h"

namespace {

using 平台::Json;

class 宝箱存档测试 : public 测试::建造测试 {
  protected:
    std::string 文件() { return save_path("宝箱存档.json"); }
    Json 读文件() { return Json::parse(测试::读文件(文件())); }
    宝箱* 放箱子(平台::Vec3 位置) {
        auto* o = 放置("木宝箱", 位置);
        return o ? o->get_component<宝箱>() : nullptr;
    }
    std::shared_ptr<物品> 堆(const std::string& 名称, int 数量) {
        return std::make_shared<物品>(背包组件().获取物品数据(名称), false, 数量);
    }
    static std::vector<std::pair<std::string, int>> 内容(const 宝箱& 目标) {
        std::vector<std::pair<std::string, int>> 结果;
        for (const auto& g : 目标.宝箱物品列表)
            结果.emplace_back(g->物品数据->名称, g->数量);
        return 结果;
    }
    // Saves everything a continue needs, then relaunches into the continued game.
    void 保存并继续() {
        ASSERT_TRUE(注册表().保存建筑物数据());
        ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
        测试::重新启动();
        进入游戏(true);
        step();
    }
    宝箱* 重建的箱子(const std::string& ID) {
        for (const auto& 信息 : 注册表().建筑物数据)
            if (信息.建筑物ID == ID && 信息.自己) return 信息.自己->get_component<宝箱>();
        return nullptr;
    }
    void 松开(平台::Key 键) {
        平台::Input::get().inject_key(键, true);
        step();
        平台::Input::get().inject_key(键, false);
        step();
    }
};

TEST_F(宝箱存档测试, 空字典写出空列表) {
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
    EXPECT_EQ(读文件(), Json::parse(R"({"宝箱列表": []})"));
}

TEST_F(宝箱存档测试, 新游戏一秒后写出空的宝箱存档) {
    // An earlier game's chests must not come back with this one's continue.
    测试::写文件(文件(), R"({"宝箱列表": [{"唯一ID": "旧的", "物品列表": []}]})");
    step(70);
    EXPECT_EQ(读文件(), Json::parse(R"({"宝箱列表": []})"));
}

TEST_F(宝箱存档测试, 按首次报告的顺序写出每个箱子的当前内容) {
    auto* 甲 = 放箱子({3, 0, 3});
    auto* 乙 = 放箱子({-3, 0, 3});
    ASSERT_TRUE(甲 && 乙);
    乙->添加物品(堆("木头", 5), 5);
    甲->添加物品(堆("肉", 2), 2);
    乙->添加物品(堆("火把", 1), 1);
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());

    const std::string 文本 = 测试::读文件(文件());
    EXPECT_NE(文本.find("\n    "), std::string::npos) << "indented";
    const auto 列表 = Json::parse(文本)["宝箱列表"];
    ASSERT_EQ(列表.size(), 2u);
    EXPECT_EQ(列表[0]["唯一ID"], 乙->唯一ID) << "the chest that reported first";
    EXPECT_EQ(列表[1]["唯一ID"], 甲->唯一ID);
    ASSERT_EQ(列表[0]["物品列表"].size(), 2u);
    std::vector<std::string> 键;
    for (auto it = 列表[0]["物品列表"][0].begin(); it != 列表[0]["物品列表"][0].end(); ++it)
        键.push_back(it.key());
    EXPECT_EQ(键, (std::vector<std::string>{"物品名称", "数量", "是否装备", "耐久度", "物品图标"}));
    EXPECT_EQ(列表[0]["物品列表"][0]["物品名称"], "木头");
    EXPECT_EQ(列表[0]["物品列表"][0]["数量"], 5);
    EXPECT_EQ(列表[0]["物品列表"][1]["物品名称"], "火把");
    EXPECT_EQ(列表[1]["物品列表"][0]["数量"], 2);
    EXPECT_TRUE(logged("宝箱ID: " + 乙->唯一ID));
    EXPECT_TRUE(logged("  物品名称: 木头, 数量: 5, 是否装备: False, 耐久度: 300"));

    // A destroyed chest keeps its record across saves.
    engine().destroy(&乙->object());
    step();
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
    EXPECT_EQ(读文件()["宝箱列表"].size(), 2u);
}

TEST_F(宝箱存档测试, 继续时按ID填回重建的箱子) {
    auto* 甲 = 放箱子({3, 0, 3});
    auto* 乙 = 放箱子({-3, 0, 3});
    甲->添加物品(堆("木头", 104), 104);
    甲->添加物品(堆("火把", 1), 1);
    乙->添加物品(堆("肉", 2), 2);
    const std::string 甲ID = 甲->唯一ID, 乙ID = 乙->唯一ID;
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
    // The file as an older game may have left it: a worn torch at 12, an item the game no longer
    // has, and a chest whose building is gone.
    auto 根 = 读文件();
    根["宝箱列表"][0]["物品列表"][1]["耐久度"] = 12;
    根["宝箱列表"][0]["物品列表"][1]["是否装备"] = true;
    根["宝箱列表"][1]["物品列表"].push_back(
        Json::parse(R"({"物品名称": "旧物品", "数量": 1, "是否装备": false, "耐久度": 300})"));
    根["宝箱列表"].push_back(
        Json::parse(R"({"唯一ID": "走了的箱子", "物品列表": [{"物品名称": "木头", "数量": 1}]})"));
    测试::写文件(文件(), 根.dump(4));
    ASSERT_TRUE(注册表().保存建筑物数据());
    测试::重新启动();
    进入游戏(true);
    step();

    EXPECT_TRUE(logged("找到匹配的建筑物，唯一ID: " + 甲ID));
    EXPECT_TRUE(logged("没有东西"));
    EXPECT_TRUE(logged("宝箱数据已加载："));
    auto* 新甲 = 重建的箱子(甲ID);
    auto* 新乙 = 重建的箱子(乙ID);
    ASSERT_TRUE(新甲 && 新乙);
    EXPECT_EQ(内容(*新甲), (std::vector<std::pair<std::string, int>>{{"木头", 104}, {"火把", 1}}));
    EXPECT_FLOAT_EQ(新甲->宝箱物品列表[1]->耐久度, 300.0f);
    EXPECT_FALSE(新甲->宝箱物品列表[1]->是否装备);
    EXPECT_EQ(内容(*新乙), (std::vector<std::pair<std::string, int>>{{"肉", 2}}));
    // The loaded records are the dictionary: the worn flag is cleared, the rest kept as read.
    const auto& 字典 = 宝箱存档().宝箱存档字典;
    ASSERT_EQ(字典.size(), 3u);
    EXPECT_FALSE(字典.查找(甲ID)->物品列表[1].是否装备);
    EXPECT_EQ(字典.查找(乙ID)->物品列表.size(), 2u);
    ASSERT_NE(字典.查找("走了的箱子"), nullptr);

    // The chests open in the window as they were.
    面板().当前宝箱 = 平台::Handle<宝箱>(新乙);
    面板().打开宝箱(新乙);
    step();
    ASSERT_EQ(背包UI::有效子级(面板().宝箱容器.get()).size(), 1u);
}

TEST_F(宝箱存档测试, 平时松开开发者键和行走键不存也不读) {
    auto* 甲 = 放箱子({3, 0, 3});
    甲->添加物品(堆("木头", 5), 5);
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
    甲->添加物品(堆("肉", 1), 1);
    step(); // the change's own commit lands first: the keys are what is watched
    const std::string 之前 = 测试::读文件(文件());
    EXPECT_FALSE(宝箱存档().开发者模式);
    for (平台::Key 键 : {平台::Key::A, 平台::Key::W, 平台::Key::F5, 平台::Key::F9})
        松开(键);
    EXPECT_EQ(测试::读文件(文件()), 之前);
    EXPECT_EQ(内容(*甲), (std::vector<std::pair<std::string, int>>{{"木头", 5}, {"肉", 1}}));
    EXPECT_FALSE(logged("宝箱数据已加载"));
    EXPECT_FALSE(logged("开发者存档完成"));
}

TEST_F(宝箱存档测试, 开发者键不在行走键上且重读不会让物品翻倍) {
    auto* 甲 = 放箱子({3, 0, 3});
    甲->添加物品(堆("木头", 104), 104);
    宝箱存档().开发者模式 = true;
    // Walking with A and W never touches the chests.
    松开(平台::Key::A);
    松开(平台::Key::W);
    EXPECT_FALSE(logged("开发者存档完成"));
    EXPECT_FALSE(logged("宝箱数据已加载"));

    松开(平台::Key::F5);
    EXPECT_EQ(log_count("开发者存档完成"), 1);
    EXPECT_EQ(读文件()["宝箱列表"][0]["物品列表"].size(), 1u);

    // The wood goes from the chest into the backpack after that save; a reload must not bring it
    // back into the chest while the backpack keeps it.
    auto 木头 = 甲->宝箱物品列表.front();
    甲->移除物品(木头);
    ASSERT_TRUE(背包组件().添加物品("木头", 104));
    甲->添加物品(堆("肉", 1), 1);
    松开(平台::Key::F9);
    EXPECT_EQ(log_count("开发者存档完成"), 2) << "a reload saves first";
    EXPECT_EQ(log_count("宝箱数据已加载"), 1);
    EXPECT_EQ(内容(*甲), (std::vector<std::pair<std::string, int>>{{"肉", 1}}));
    int 背包木头 = 0;
    for (const auto& g : 背包组件().背包物品)
        if (g && g->物品数据 && g->物品数据->名称 == "木头") 背包木头 += g->数量;
    EXPECT_EQ(背包木头, 104);
    // What is on disk agrees: the chest file and the backpack file hold the wood once between them.
    EXPECT_EQ(读文件()["宝箱列表"][0]["物品列表"].size(), 1u);
    EXPECT_NE(测试::读文件(save_path("背包数据.json")).find("木头"), std::string::npos);
    松开(平台::Key::F9);
    EXPECT_EQ(内容(*甲), (std::vector<std::pair<std::string, int>>{{"肉", 1}}));
}

struct 损坏情形 {
    const char* 内容;
    bool 整个移走;
};

class 宝箱文件损坏测试 : public 宝箱存档测试, public ::testing::WithParamInterface<损坏情形> {};

TEST_P(宝箱文件损坏测试, 读不了的文件移开而箱子不变) {
    const auto& c = GetParam();
    auto* 甲 = 放箱子({3, 0, 3});
    甲->添加物品(堆("木头", 5), 5);
    测试::写文件(文件(), c.内容);
    宝箱存档().加载所有宝箱数据();
    EXPECT_TRUE(平台::Storage::exists(文件() + ".corrupt"));
    EXPECT_EQ(测试::读文件(文件() + ".corrupt"), c.内容);
    EXPECT_EQ(平台::Storage::exists(文件()), !c.整个移走);
    if (c.整个移走) {
        EXPECT_EQ(内容(*甲), (std::vector<std::pair<std::string, int>>{{"木头", 5}}));
        EXPECT_NE(宝箱存档().宝箱存档字典.查找(甲->唯一ID), nullptr) << "the dictionary stays as it was";
    }
}

// 0–2: nothing readable; 3: one record without an id, another that is no object.
INSTANTIATE_TEST_SUITE_P(文件, 宝箱文件损坏测试,
                         ::testing::Values(损坏情形{"{\"宝箱列表\": [", true}, 损坏情形{"[1, 2]", true},
                                           损坏情形{"{\"宝箱列表\": {}}", true},
                                           损坏情形{"{\"宝箱列表\": [{\"物品列表\": []}, 3]}", false}));

TEST_F(宝箱存档测试, 溢出的数量只丢掉那一堆) {
    auto* 甲 = 放箱子({3, 0, 3});
    测试::写文件(文件(),
                 R"J({"宝箱列表": [{"唯一ID": ")J" + 甲->唯一ID +
                     R"J(", "物品列表": [{"物品名称": "木头", "数量": 1e999}, {"物品名称": "肉", "数量": -2},
                           {"物品名称": "苹果", "数量": 4}]}]})J");
    宝箱存档().加载所有宝箱数据();
    EXPECT_EQ(内容(*甲), (std::vector<std::pair<std::string, int>>{{"苹果", 4}}));
    EXPECT_TRUE(logged("宝箱存档里的数量无效，跳过：肉 -2"));
    EXPECT_TRUE(平台::Storage::exists(文件() + ".corrupt")) << "the file as it was is kept aside";
    EXPECT_TRUE(平台::Storage::exists(文件()));
    // The next save leaves the skipped stacks out (it wrote them again once), so the next continue
    // has nothing to skip.
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
    const auto 条目 = 读文件()["宝箱列表"][0]["物品列表"];
    ASSERT_EQ(条目.size(), 1u) << 条目.dump();
    EXPECT_EQ(条目[0]["物品名称"], "苹果");
}

// One stack of wood (stack limit 99) with the count as the file has it: what the chest holds after
// the load, the line that says so, whether the file as it was is kept aside, and what the next save
// writes in its place. A chest stack may stand above the limit (one at the limit still takes a
// whole stack), so only a count the game cannot have written changes.
struct 数量情形 {
    const char* 数量;
    int 留下; // 0: the stack is dropped
    const char* 日志;
    bool 留副本;
};

class 宝箱数量测试 : public 宝箱存档测试, public ::testing::WithParamInterface<数量情形> {};

TEST_P(宝箱数量测试, 超出范围的改为最大数量而不成堆的丢掉) {
    const auto& c = GetParam();
    auto* 甲 = 放箱子({3, 0, 3});
    测试::写文件(文件(), R"J({"宝箱列表": [{"唯一ID": ")J" + 甲->唯一ID +
                             R"J(", "物品列表": [{"物品名称": "木头", "数量": )J" + c.数量 + "}]}]}");
    宝箱存档().加载所有宝箱数据();
    std::vector<std::pair<std::string, int>> 预期;
    if (c.留下 > 0) 预期.emplace_back("木头", c.留下);
    EXPECT_EQ(内容(*甲), 预期);
    if (*c.日志) {
        EXPECT_TRUE(logged(c.日志));
    }
    EXPECT_EQ(平台::Storage::exists(文件() + ".corrupt"), c.留副本);
    ASSERT_TRUE(宝箱存档().保存所有宝箱数据());
    const auto 条目 = 读文件()["宝箱列表"][0]["物品列表"];
    ASSERT_EQ(条目.size(), c.留下 > 0 ? 1u : 0u) << 条目.dump();
    if (c.留下 > 0) {
        EXPECT_EQ(条目[0]["数量"], c.留下);
    }
}

INSTANTIATE_TEST_SUITE_P(
    数量, 宝箱数量测试,
    ::testing::Values(数量情形{"150", 150, "", false},
                      数量情形{"1e30", INT32_MAX, "宝箱存档里的数量超出范围，改为 2147483647：木头 1e+30",
                               true},
                      数量情形{"99999999999", INT32_MAX,
                               "宝箱存档里的数量超出范围，改为 2147483647：木头 99999999999", true},
                      数量情形{"0", 0, "宝箱存档里的数量无效，跳过：木头 0", true},
                      数量情形{"-5", 0, "宝箱存档里的数量无效，跳过：木头 -5", true}));

} // namespace
