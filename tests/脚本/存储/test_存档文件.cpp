// What every save-file loader shares: the parse that one out-of-range number cannot fail, and the
// float test.
#include <gtest/gtest.h>

#include "脚本/存储/存档文件.h"
#include "support/游戏/测试工具.h"

namespace {

// Each row goes through 存档文件::解析. A number too large for a double must become null while its
// neighbours keep their values, so 1e999 beside "y":2 gives null and 2. Broken syntax, NaN and
// repeated keys must still fail, even after such a number.
TEST(存档文件测试, 超出双精度范围的数读作空值而其余照旧) {
    struct 情形 {
        const char* 说明;
        std::string 文本;
        bool 期望成功;
        const char* 期望; // the parsed value, as compact JSON
    };
    const 情形 表[] = {
        {"正常的文本", R"({"x":1.5,"y":[1,2]})", true, R"({"x":1.5,"y":[1,2]})"},
        {"正的溢出", R"({"x":1e999,"y":2})", true, R"({"x":null,"y":2})"},
        {"负的溢出", R"({"x":-1E+999,"y":2})", true, R"({"x":null,"y":2})"},
        {"四百位的整数", std::string(R"({"x":)") + std::string(400, '9') + "}", true, R"({"x":null})"},
        {"下溢只是零", R"({"x":1e-999})", true, R"({"x":0.0})"},
        {"字符串里的数字不动", R"({"名":"1e999 \" 1e999","x":1e999})", true,
         R"({"名":"1e999 \" 1e999","x":null})"},
        {"别的损坏仍是损坏", R"({"x":1e999,"y":)", false, nullptr},
        {"非数仍是损坏", R"({"x":NaN})", false, nullptr},
        {"重复的键是损坏", R"({"物品列表":[1],"物品列表":[]})", false, nullptr},
        {"溢出的数之后的重复键也是损坏", R"({"x":1e999,"x":2})", false, nullptr},
        // A bad token this long was copied whole into the error several times before.
        {"超过一兆字节的字符串是损坏", std::string(R"({"x":")").append(2 << 20, 'a').append(R"("})"), false,
         nullptr},
        {"超过一兆字节的裸词是损坏", std::string("[").append(2 << 20, 't').append("]"), false, nullptr},
        {"长而合理的字符串照旧", std::string(R"({"x":")").append(4000, 'a').append(R"("})"), true, nullptr},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        auto 结果 = 存档文件::解析(c.文本);
        ASSERT_EQ(static_cast<bool>(结果), c.期望成功) << 结果.error;
        if (!c.期望成功) {
            EXPECT_FALSE(结果.error.empty());
            // The long bad tokens are 2 << 20 = 2,097,152 characters, so an error that quoted one
            // whole would break this limit.
            EXPECT_LT(结果.error.size(), 600u);
            continue;
        }
        // A successful row with a null 期望, such as the 4000-character string, checks only that
        // parsing succeeds.
        if (c.期望) {
            EXPECT_EQ(*结果.value, 平台::Json::parse(c.期望));
        }
    }
}

TEST(存档文件测试, 只有浮点装得下的数才可用) {
    // 3.5e38 and -1e39 fit a double, so the plain parse accepts them and the range check is left
    // to 读浮点. 3.4028234663852886e38 is the largest finite float and must still pass.
    const auto 对象 = 平台::Json::parse(
        R"({"小":1.5,"整":3,"最大":3.4028234663852886e38,"过大":3.5e38,"负过大":-1e39,"字":"1","空":null})");
    EXPECT_EQ(存档文件::读浮点(对象, "小"), 1.5f);
    EXPECT_EQ(存档文件::读浮点(对象, "整"), 3.0f);
    EXPECT_TRUE(存档文件::读浮点(对象, "最大").has_value());
    // The key 没有 is not in the object, so an absent key is covered along with the wrong types.
    for (const char* 键 : {"过大", "负过大", "字", "空", "没有"}) {
        SCOPED_TRACE(键);
        EXPECT_FALSE(存档文件::读浮点(对象, 键).has_value());
    }
}

} // namespace
