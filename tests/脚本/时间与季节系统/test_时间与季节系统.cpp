// The calendar clock on its own: the per-frame advance and its roll-overs, the texts, the seasons,
// the sun by hour, the developer's time setting and the time file with its damaged cases.
#include <gtest/gtest.h>

#include "平台/Preferences.h"
#include "平台/Storage.h"
#include "平台/Time.h"
#include "平台/render/Light.h"
#include "平台/ui/Text.h"
#include "脚本/存储/新游戏.h"
#include "脚本/时间与季节系统/时间与天气.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "support/游戏/测试工具.h"

namespace {

using 平台::Vec4;

// Exercises the calendar clock through its public fields: a case builds a scene, sets or loads the
// six counters, steps a frame and compares the counters, texts or sunlight. 日历 bundles the
// counters so that a whole date compares and prints as one value. The new-game flag decides
// whether the clock starts from defaults or from the time file, so it has to be in place before
// the first step. Frame length and time scale decide how far a step moves the clock, and a
// zero-length frame lets it start without advancing.
struct 日历 {
    int 年, 月, 日, 小时, 分钟, 秒;
    bool operator==(const 日历&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show readable dates when a
// comparison fails.
void PrintTo(const 日历& d, std::ostream* os) {
    *os << d.年 << "-" << d.月 << "-" << d.日 << " " << d.小时 << ":" << d.分钟 << ":" << d.秒;
}

class 时钟测试 : public 测试::EngineTest {
  protected:
    // A clock in a scene with its three texts and a sun; 有存档 is what the new-game flag carries.
    void 构建(bool 有存档) {
        平台::Preferences::set_int("存档", 有存档 ? 1 : 0);
        load("时钟场景", [this] {
            engine().create("新游戏")->add_component<新游戏>();
            auto* 太阳对象 = engine().create("太阳");
            太阳 = 太阳对象->add_component<平台::Light>();
            钟 = engine().create("时间与季节系统")->add_component<时间与季节系统>();
            // The clock refers to itself here, which keeps its start off the logged fallback that
            // a later case provokes.
            钟->时间季节 = 平台::Handle<时间与季节系统>(钟);
            钟->太阳光 = 平台::Handle<平台::Light>(太阳);
            钟->时间文本 = 平台::Handle<平台::Text>(engine().create("时间文本")->add_component<平台::Text>());
            钟->日期文本 = 平台::Handle<平台::Text>(engine().create("日期文本")->add_component<平台::Text>());
            钟->季节文本 = 平台::Handle<平台::Text>(engine().create("季节文本")->add_component<平台::Text>());
        });
        // The flag survives scene loads and reads the preference only on its first start.
        新游戏::单列->是否有存档 = 有存档;
    }
    // Writes the raw fields without clamping, unlike 设置时间, so rows can start from dates such as 31
    // April. Texts and sun follow only on the next frame.
    void 设(const 日历& d) {
        钟->年 = d.年;
        钟->月 = d.月;
        钟->日 = d.日;
        钟->小时 = d.小时;
        钟->分钟 = d.分钟;
        钟->秒 = d.秒;
    }
    日历 现在() const { return {钟->年, 钟->月, 钟->日, 钟->小时, 钟->分钟, 钟->秒}; }
    std::string 时间() const { return 钟->时间文本->text(); }
    std::string 日期() const { return 钟->日期文本->text(); }
    std::string 季节() const { return 钟->季节文本->text(); }
    // One frame at time scale 0: the clock does not move, its texts and the sun follow its fields.
    void 不走一帧() {
        平台::Time::set_scale(0.0f);
        step();
        // The scale is global, so leaving it at 0 would hold the clock still in later steps too.
        平台::Time::set_scale(1.0f);
    }
    std::string 文件() const { return save_path("时间数据.json"); }

    时间与季节系统* 钟 = nullptr;
    平台::Light* 太阳 = nullptr;
};

struct 推进例 {
    const char* 名;
    日历 开始;
    double 帧长;
    float 时间缩放;
    日历 结果;
};

TEST_F(时钟测试, 每帧推进与进位) {
    // A frame adds its length in whole hundredths of a second: 1/60 s adds 1, 1/30 s adds 3 and
    // 0.009 s adds 0. From second 40, a frame of 1/3 s adds 33 and reaches 73, which gives the
    // next minute at second 0, not 13.
    const 推进例 表[] = {
        {"one second per frame at 60 fps", {1, 3, 1, 10, 0, 0}, 1.0 / 60, 1, {1, 3, 1, 10, 0, 1}},
        {"three seconds at 30 fps", {1, 3, 1, 10, 0, 0}, 1.0 / 30, 1, {1, 3, 1, 10, 0, 3}},
        {"a frame under 0.01 s adds nothing", {1, 3, 1, 10, 0, 0}, 0.009, 1, {1, 3, 1, 10, 0, 0}},
        {"time scale 0 stops the clock", {1, 3, 1, 23, 59, 59}, 1.0 / 60, 0, {1, 3, 1, 23, 59, 59}},
        {"end of a minute", {1, 3, 1, 10, 0, 59}, 1.0 / 60, 1, {1, 3, 1, 10, 1, 0}},
        {"seconds over 60 are dropped", {1, 3, 1, 10, 0, 40}, 1.0 / 3, 1, {1, 3, 1, 10, 1, 0}},
        {"end of an hour", {1, 3, 1, 10, 59, 59}, 1.0 / 60, 1, {1, 3, 1, 11, 0, 0}},
        {"end of a day", {1, 3, 5, 23, 59, 59}, 1.0 / 60, 1, {1, 3, 6, 0, 0, 0}},
        {"end of a 31-day month", {1, 3, 31, 23, 59, 59}, 1.0 / 60, 1, {1, 4, 1, 0, 0, 0}},
        {"end of a 30-day month", {1, 4, 30, 23, 59, 59}, 1.0 / 60, 1, {1, 5, 1, 0, 0, 0}},
        {"28 February, no leap years", {4, 2, 28, 23, 59, 59}, 1.0 / 60, 1, {4, 3, 1, 0, 0, 0}},
        {"end of the year", {7, 12, 31, 23, 59, 59}, 1.0 / 60, 1, {8, 1, 1, 0, 0, 0}},
        {"a day past the month's end rolls on any frame",
         {1, 4, 31, 10, 0, 0},
         1.0 / 60,
         1,
         {1, 5, 1, 10, 0, 1}},
    };
    构建(false);
    // The clock's start takes its defaults in this frame; without it, the first row's values would
    // be overwritten.
    step();
    for (const auto& e : 表) {
        SCOPED_TRACE(e.名);
        设(e.开始);
        平台::Time::set_scale(e.时间缩放);
        step(1, e.帧长);
        平台::Time::set_scale(1.0f);
        EXPECT_EQ(现在(), e.结果);
    }
}

TEST_F(时钟测试, 新游戏从默认时间开始而不读文件) {
    // The file differs from the defaults in all six values, so a clock that read it by mistake
    // would show at once.
    测试::写文件(文件(), R"({"年":5,"月":7,"日":9,"小时":3,"分钟":4,"秒":5})");
    构建(false);
    step(1, 0.0);
    EXPECT_EQ(现在(), (日历{1, 3, 1, 10, 0, 0}));
    EXPECT_EQ(时间(), "10:00:00");
    EXPECT_EQ(日期(), "1年 3月 1日");
    EXPECT_EQ(季节(), "春");
    // These are 305 frames of one game second each, hence five minutes and five seconds past ten.
    step(60 * 5 + 5);
    EXPECT_EQ(时间(), "10:05:05");
}

TEST_F(时钟测试, 季节按月份) {
    // Months 0 and -4 pin down the fallback: a number outside the calendar reads as autumn.
    const std::pair<int, const char*> 表[] = {{12, "冬"}, {1, "冬"},  {2, "冬"}, {3, "春"}, {4, "春"},
                                              {5, "春"},  {6, "夏"},  {7, "夏"}, {8, "夏"}, {9, "秋"},
                                              {10, "秋"}, {11, "秋"}, {0, "秋"}, {-4, "秋"}};
    构建(false);
    step();
    for (auto [月, 名] : 表) {
        SCOPED_TRACE(月);
        钟->月 = 月;
        不走一帧();
        EXPECT_EQ(季节(), 名);
    }
    // July picks the second entry, as the names are ordered from spring to winter.
    钟->季节名称 = {"甲", "乙", "丙", "丁"};
    钟->月 = 7;
    不走一帧();
    EXPECT_EQ(季节(), "乙") << "names come from the field";
}

TEST_F(时钟测试, 太阳按整点小时) {
    const Vec4 白{1, 1, 1, 1}, 蓝{0, 0, 1, 1}, 凌晨{0.2f, 0.2f, 0.4f, 1};
    struct 例 {
        int 小时;
        float 强度;
        Vec4 颜色;
    };
    // From 6 to 9 both intensity and colour climb in thirds, (hour - 6) / 3, so 7 gives 1/3 and 8
    // gives 2/3. Hour 6 is therefore darker than hour 5, which has a fixed 0.05. Hour -1 takes the
    // late-evening values, not those of early morning.
    const 例 表[] = {
        {0, 0.05f, 凌晨},
        {5, 0.05f, 凌晨},
        {6, 0.0f, 凌晨},
        {7, 1.0f / 3, 凌晨 + (白 - 凌晨) / 3.0f},
        {8, 2.0f / 3, 凌晨 + (白 - 凌晨) * (2.0f / 3)},
        {9, 1.0f, 白},
        {16, 1.0f, 白},
        {17, 1.0f, 白},
        {18, 0.65f, {1.0f, 0.85f, 0.5f, 1.0f}},
        {19, 0.1f, 蓝},
        {23, 0.1f, 蓝},
        {-1, 0.1f, 蓝},
    };
    构建(false);
    step();
    for (const auto& e : 表) {
        SCOPED_TRACE(e.小时);
        钟->小时 = e.小时;
        钟->分钟 = 59; // minutes play no part
        不走一帧();
        EXPECT_NEAR(太阳->intensity, e.强度, 1e-5f);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(太阳->color[c], e.颜色[c], 1e-5f) << c;
    }
}

TEST_F(时钟测试, 没有设置太阳时取场景里第一盏灯) {
    构建(false);
    钟->太阳光 = {};
    // A fresh clock starting in the scene that holds the sun.
    auto* 新钟 = engine().create("另一个钟")->add_component<时间与季节系统>();
    step();
    EXPECT_EQ(新钟->太阳光.get(), 太阳);
    EXPECT_TRUE(logged("没有设置时间季节")) << "a clock without its own reference falls back to itself";
}

TEST_F(时钟测试, 设置时间夹紧每个值并立即显示) {
    构建(false);
    step();
    // A nonzero second shows that 设置时间 resets it to 0, as it takes no seconds argument.
    钟->秒 = 33;
    钟->设置时间(2, 5, 20, 22, 7);
    EXPECT_EQ(现在(), (日历{2, 5, 20, 22, 7, 0}));
    // No frame is stepped before these checks, so the call itself has to refresh the texts and the
    // sun.
    EXPECT_EQ(时间(), "22:07:00");
    EXPECT_EQ(日期(), "2年 5月 20日");
    EXPECT_FLOAT_EQ(太阳->intensity, 0.1f);
    EXPECT_FALSE(logged("超出范围"));

    // Four values are clamped and give four warnings: year 0 to 1, day 30 to 28, hour 24 to 23,
    // minute 60 to 59. February itself is valid, and the day is limited by its length.
    钟->设置时间(0, 2, 30, 24, 60);
    EXPECT_EQ(现在(), (日历{1, 2, 28, 23, 59, 0}));
    EXPECT_EQ(log_count("超出范围"), 4);
    钟->设置时间(3, 13, 0, -1, -5);
    EXPECT_EQ(现在(), (日历{3, 12, 1, 0, 0, 0}));
}

TEST_F(时钟测试, 时间文件紧凑往返) {
    构建(false);
    step();
    设({12, 11, 30, 23, 59, 7});
    ASSERT_TRUE(钟->存储());
    const std::string 文本 = 测试::读文件(文件());
    // Comparing the whole string fixes the key order and the absence of spaces, which a parsed
    // comparison would let through.
    EXPECT_EQ(文本, R"({"年":12,"月":11,"日":30,"小时":23,"分钟":59,"秒":7})");
    EXPECT_TRUE(logged("时间数据已存储：" + 文本));

    // A second scene with the save flag set stands in for a later session; the file outlives the
    // first scene.
    构建(true);
    step(1, 0.0);
    EXPECT_EQ(现在(), (日历{12, 11, 30, 23, 59, 7}));
    EXPECT_EQ(时间(), "23:59:07");
    EXPECT_EQ(日期(), "12年 11月 30日");
    EXPECT_EQ(季节(), "秋");
    EXPECT_FALSE(logged("超出范围"));
}

TEST_F(时钟测试, 写入失败时报告且保留旧文件) {
    构建(false);
    step();
    ASSERT_TRUE(钟->存储());
    const std::string 旧 = 测试::读文件(文件());
    // A directory where the temporary file would go makes the write fail.
    std::filesystem::create_directories(平台::Storage::to_path(文件() + ".tmp"));
    // Changing the hour makes the new text differ from the old, so an overwritten file could not
    // pass the last check.
    钟->小时 = 3;
    EXPECT_FALSE(钟->存储());
    EXPECT_TRUE(logged("时间数据存储失败"));
    EXPECT_EQ(测试::读文件(文件()), 旧);
}

// What a damaged file leaves behind: nothing set aside, the file moved aside (it is of no use), or
// a copy kept beside the file a part of which was of no use.
enum class 留下 { 无, 移开, 副本 };

// One state of the time file and what a start must make of it. An empty 日志 means that no
// particular message is looked for.
struct 读取例 {
    const char* 名;
    const char* 文件内容; // nullptr: no file
    日历 结果;
    const char* 日志;
    int 警告数; // values warned about, out of range or no whole number
    留下 副本;
};

TEST_F(时钟测试, 读取缺失损坏和越界的文件) {
    const 日历 默认{1, 3, 1, 10, 0, 0};
    // Values are judged one by one: a wrong kind falls back to its default, an out-of-range number
    // is clamped, and the rest of the file still counts. The month is settled before the day, so
    // month 0 becomes January and day 31 stays valid, while 30 February becomes the 28th.
    const 读取例 表[] = {
        {"missing file", nullptr, 默认, "未找到存档文件，使用默认时间", 0, 留下::无},
        {"not JSON", "{\"年\":2,", 默认, "时间数据文件已损坏", 0, 留下::移开},
        {"not an object", "[1,2,3]", 默认, "时间数据文件已损坏", 0, 留下::移开},
        {"empty file", "", 默认, "时间数据文件已损坏", 0, 留下::移开},
        {"missing keys keep the record's defaults",
         R"({"年":4,"小时":8})",
         {4, 3, 1, 8, 0, 0},
         "",
         0,
         留下::无},
        {"whole floats are whole numbers", R"({"年":4.0,"月":5e0})", {4, 5, 1, 10, 0, 0}, "", 0, 留下::无},
        {"values of the wrong kind keep the defaults", R"({"月":"七","日":2.5,"分钟":null,"秒":1e999})", 默认,
         "不是整数", 4, 留下::副本},
        {"every value out of range",
         R"({"年":0,"月":14,"日":40,"小时":25,"分钟":-3,"秒":99})",
         {1, 12, 31, 23, 0, 59},
         "超出范围",
         6,
         留下::副本},
        {"a year beyond the counter",
         R"({"年":99999999999})",
         {2147483647, 3, 1, 10, 0, 0},
         "年超出范围",
         1,
         留下::副本},
        {"30 February",
         R"({"年":2,"月":2,"日":30,"小时":1,"分钟":2,"秒":3})",
         {2, 2, 28, 1, 2, 3},
         "日超出范围",
         1,
         留下::副本},
        {"month 0", R"({"月":0,"日":31})", {1, 1, 31, 10, 0, 0}, "月超出范围", 1, 留下::副本},
        // Past 2^63 the parser holds them unsigned; they once wrapped to -1 and read as year 1, minute 0.
        {"numbers past 64 bits are held, not wrapped",
         R"({"年":18446744073709551615,"分钟":18446744073709551615})",
         {2147483647, 3, 1, 10, 59, 0},
         "年超出范围",
         2,
         留下::副本},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(e.名);
        // Both files go before each row, or a copy left by an earlier row would satisfy the checks
        // below.
        std::filesystem::remove(平台::Storage::to_path(文件()));
        std::filesystem::remove(平台::Storage::to_path(文件() + ".corrupt"));
        if (e.文件内容) 测试::写文件(文件(), e.文件内容);
        构建(true);
        // Cleared after building and before the step, because the file is read when the clock
        // starts in that step.
        平台::Log::clear_capture();
        step(1, 0.0);
        EXPECT_EQ(现在(), e.结果);
        if (*e.日志) {
            EXPECT_TRUE(logged(e.日志)) << log_text();
        }
        // Two kinds of warning are added up: the row with every value out of range gives 6 + 0,
        // the row of wrong kinds 0 + 4.
        EXPECT_EQ(log_count("超出范围（") + log_count("不是整数，"), e.警告数) << log_text();
        EXPECT_EQ(平台::Storage::exists(文件() + ".corrupt"), e.副本 != 留下::无);
        if (e.副本 != 留下::无) {
            EXPECT_EQ(测试::读文件(文件() + ".corrupt"), e.文件内容);
        }
        // The original stays in place when only a copy was made; it is absent if it was moved
        // aside or never written.
        EXPECT_EQ(平台::Storage::exists(文件()), e.文件内容 != nullptr && e.副本 != 留下::移开);
        // The clock runs on from what it has.
        step();
        // One ordinary frame adds one second, and 59 rolls over to 0.
        EXPECT_EQ(钟->秒, e.结果.秒 == 59 ? 0 : e.结果.秒 + 1);
    }
}

} // namespace
