// The hub's autosave: every 保存时间 seconds of game time, paused at time scale 0, surplus dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "平台/Storage.h"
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
    // Frames one by one without the harness's flush after them: only the hub itself hears of the
    // background writer. Runs until the hub's timer hands an autosave over; false when none came.
    bool 跑到自动存档交出(int 最多帧数) {
        for (int i = 0; i < 最多帧数; ++i) {
            const float 之前 = 链接().时间;
            平台::engine().run_frame(1.0 / 60.0);
            if (链接().时间 < 之前) return true;
        }
        return false;
    }
    bool 有文件(const std::string& 名) const {
        return std::filesystem::exists(平台::Storage::to_path(save_path(名)));
    }
};

const std::vector<std::string> k六个文件 = {"时间数据.json", "建筑物数据.json", "背包数据.json",
                                            "种植数据.json", "宝箱存档.json",   "树木数据.json"};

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
    const bool 时间之前 = std::filesystem::exists(平台::Storage::to_path(save_path("时间数据.json")));
    step_seconds(5.1);
    EXPECT_EQ(存档次数(), 0);
    // One commit: the files that could be written are not either, so the set stays one moment.
    EXPECT_EQ(
        log_count("自动存档失败，未能写入：时间数据.json、建筑物数据.json、背包数据.json、种植数据.json、"
                  "宝箱存档.json、树木数据.json"),
        1)
        << log_text();
    EXPECT_EQ(std::filesystem::exists(平台::Storage::to_path(save_path("时间数据.json"))), 时间之前)
        << "a file that could be written does not land without the others";
    std::filesystem::remove_all(平台::Storage::to_path(save_path("树木数据.json")));
    std::filesystem::remove_all(平台::Storage::to_path(save_path("背包数据.json")));
    step_seconds(5.1);
    EXPECT_EQ(存档次数(), 1);
}

TEST_F(自动存档测试, 完成行在六个文件落盘之后且不晚于期限) {
    链接().保存时间 = 5.0f;
    step_seconds(5.1); // the first autosave: every file of the set exists from here on
    ASSERT_EQ(存档次数(), 1);
    ASSERT_TRUE(跑到自动存档交出(400));
    // The autosave's files are written off the main thread; its line comes at a later frame.
    int 帧 = 0;
    while (存档次数() == 1 && 帧 < 数据链接::落盘期限帧数 + 5) {
        平台::engine().run_frame(1.0 / 60.0);
        ++帧;
    }
    ASSERT_EQ(存档次数(), 2) << "no line " << 帧 << " frames after the autosave";
    EXPECT_LE(帧, 数据链接::落盘期限帧数) << "a slow disk is waited for at the deadline";
    // When the line is there, so is every file, each with the version it replaced kept beside it.
    for (const auto& 名 : k六个文件) {
        EXPECT_TRUE(有文件(名)) << 名;
        EXPECT_TRUE(有文件(名 + ".bak")) << 名;
        EXPECT_FALSE(有文件(名 + ".tmp")) << 名;
    }
    // The clock's file is the text this autosave reported.
    const auto& 行 = 平台::Log::captured();
    std::string 最后的时间;
    for (const auto& l : 行)
        if (l.text.rfind("时间数据已存储：", 0) == 0)
            最后的时间 = l.text.substr(std::string("时间数据已存储：").size());
    EXPECT_EQ(读文件(save_path("时间数据.json")), 最后的时间);
    // Each saver's line comes as its file lands, in the set's fixed order, then the autosave's.
    const auto 日志 = log_text();
    const auto 本次 = 日志.rfind("时间数据已存储：");
    std::size_t 上一个 = 本次;
    for (const char* 片段 : {"建筑物数据已保存：", "背包数据已保存：", "种植数据已保存到", "宝箱存档已保存",
                             "保存时的生成列表数量", "自动存档完成"}) {
        const auto 位置 = 日志.find(片段, 上一个);
        ASSERT_NE(位置, std::string::npos) << 片段 << " after the previous line";
        上一个 = 位置;
    }
}

TEST_F(自动存档测试, 还没落盘的自动存档不会被之后的存档弄丢或打乱) {
    链接().保存时间 = 5.0f;
    struct 情形 {
        const char* 名;
        bool 离开;
    };
    int 之前的次数 = 0;
    for (const 情形& c : {情形{"another autosave right after", false}, 情形{"leaving right after", true}}) {
        SCOPED_TRACE(c.名);
        ASSERT_TRUE(跑到自动存档交出(400));
        // A change after the hand-over: the later save must carry it, and the earlier one still reports.
        背包组件().添加物品("木头", 7);
        if (c.离开) {
            ASSERT_TRUE(链接().离开前存档("返回菜单"));
        } else {
            链接().自动存档();
            链接().等待自动存档();
        }
        EXPECT_EQ(存档次数(), 之前的次数 + (c.离开 ? 1 : 2));
        之前的次数 = 存档次数();
        if (c.离开) {
            EXPECT_LT(log_text().rfind("自动存档完成"), log_text().rfind("返回菜单前的存档完成"));
        }
        EXPECT_EQ(log_count("自动存档失败"), 0);
        const auto 文件 = 平台::Json::parse(读文件(save_path("背包数据.json")));
        ASSERT_FALSE(文件["物品列表"].empty());
        EXPECT_EQ(文件["物品列表"].back()["物品名称"], "木头");
        for (const auto& 名 : k六个文件) {
            EXPECT_TRUE(有文件(名)) << 名;
            EXPECT_FALSE(有文件(名 + ".tmp")) << 名;
        }
        背包组件().背包物品.clear();
        step(1);
    }
}

} // namespace
