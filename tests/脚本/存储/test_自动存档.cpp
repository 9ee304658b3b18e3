// The hub's autosave: every 保存时间 seconds of game time, paused at time scale 0, surplus dropped.
#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"

namespace {

using 测试::读文件;

class 自动存档测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        // A continued game: the first-save marker of a new game does not write the backpack.
        进入游戏(true);
        step();
    }
    int 存档次数() const { return log_count("自动存档完成"); }
    数据链接& 链接() { return *数据链接::单列; }
};

TEST_F(自动存档测试, 每三十秒游戏时间保存一次) {
    struct 时刻 {
        double 到;
        int 次数;
    };
    const 时刻 表[] = {{29.8, 0}, {30.1, 1}, {59.8, 1}, {60.1, 2}, {90.1, 3}};
    double 已过 = 1.0 / 60.0;
    for (const auto& t : 表) {
        step_seconds(t.到 - 已过);
        已过 = t.到;
        EXPECT_EQ(存档次数(), t.次数) << t.到 << " s";
    }
    EXPECT_EQ(log_count("背包数据已保存："), 3) << "the backpack is among the saves";
}

TEST_F(自动存档测试, 暂停推迟存档) {
    step_seconds(20);
    平台::Time::set_scale(0.0f);
    step_seconds(15);
    EXPECT_EQ(存档次数(), 0);
    平台::Time::set_scale(1.0f);
    step_seconds(9.8);
    EXPECT_EQ(存档次数(), 0);
    step_seconds(0.4);
    EXPECT_EQ(存档次数(), 1);
}

TEST_F(自动存档测试, 一次长帧只存一次并丢掉多余的时间) {
    链接().时间 = 29.9f;
    step(1, 0.3);
    EXPECT_EQ(存档次数(), 1);
    EXPECT_FLOAT_EQ(链接().时间, 0.0f);
    step_seconds(29.8);
    EXPECT_EQ(存档次数(), 1);
}

TEST_F(自动存档测试, 写出当时的背包且顺序固定) {
    链接().保存时间 = 5.0f;
    背包组件().添加物品("木头", 7);
    step_seconds(5.1);
    ASSERT_EQ(存档次数(), 1);
    auto 文件 = 平台::Json::parse(读文件(save_path("背包数据.json")));
    ASSERT_EQ(文件["物品列表"].size(), 1u);
    EXPECT_EQ(文件["物品列表"][0]["物品名称"], "木头");
    EXPECT_EQ(文件["物品列表"][0]["数量"], 7);
    // The backpack, then the trees, then the autosave reports itself done.
    const auto 日志 = log_text();
    const auto 背包位置 = 日志.find("背包数据已保存：");
    const auto 树木位置 = 日志.find("保存时的生成列表数量", 背包位置);
    ASSERT_NE(背包位置, std::string::npos);
    ASSERT_NE(树木位置, std::string::npos) << "the live tree spawner is saved";
    EXPECT_LT(树木位置, 日志.find("自动存档完成"));
}

TEST_F(自动存档测试, 有文件写不进去时报出哪些文件而不报完成) {
    链接().保存时间 = 5.0f;
    for (const char* 名 : {"树木数据.json", "背包数据.json"}) {
        std::filesystem::remove(平台::Storage::to_path(save_path(名)));
        std::filesystem::create_directories(平台::Storage::to_path(save_path(名)) / "占位");
    }
    step_seconds(5.1);
    EXPECT_EQ(存档次数(), 0);
    EXPECT_EQ(log_count("自动存档失败，未能写入：背包数据.json、树木数据.json"), 1) << log_text();
    std::filesystem::remove_all(平台::Storage::to_path(save_path("树木数据.json")));
    std::filesystem::remove_all(平台::Storage::to_path(save_path("背包数据.json")));
    step_seconds(5.1);
    EXPECT_EQ(存档次数(), 1);
}

} // namespace
