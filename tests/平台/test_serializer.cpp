/*
 * Checks how C++ records become JSON text and come back. The records at the top name their saved
 * members through LINYE_FIELDS inside the type or LINYE_RECORD outside it, and the tests pass them
 * through to_json, from_json, overwrite_from_json, and the two-step parse_json and read_record.
 * from_json yields a newly constructed record, so construction defaults show which members the
 * text left alone; overwrite_from_json changes a record the caller already holds. Failures come
 * back as a status and an error text, while bad numbers on the way out show up in the captured
 * log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "平台/Log.h"
#include "平台/Serializer.h"

using 平台::Indent;

namespace {

// The values have a gap, so 食物 is 7 and not its position 2; finding 7 in the output shows that the
// enumerator's number is what gets saved.
enum class 种类 { 木头 = 0, 石头 = 1, 食物 = 7 };

// The tests fill this with positional braces such as {"苹果", 3, false, 0.3f, {}}, so reordering the
// members changes what those initialisers mean as well as the expected texts.
struct 物品保存数据 {
    std::string 物品名称;
    int 数量 = 0;
    bool 是否装备 = false;
    float 耐久度 = 1.0f;
    平台::ObjectRefField 物品图标;
    LINYE_FIELDS(物品保存数据, 物品名称, 数量, 是否装备, 耐久度, 物品图标)
};

struct 背包保存数据 {
    std::vector<物品保存数据> 物品列表;
    LINYE_FIELDS(背包保存数据, 物品列表)
};

// Every supported member kind, with non-zero construction defaults so "kept the default" is visible.
struct 全类型 {
    int 整数 = 11;
    std::int64_t 长整数 = 22;
    float 小数 = 3.5f;
    double 双精度 = 4.25;
    bool 开关 = true;
    std::string 文字 = "默认";
    glm::vec3 位置{1.0f, 2.0f, 3.0f};
    种类 类别 = 种类::石头;
    物品保存数据 单个{"木头", 2, false, 1.0f, {}};
    std::vector<int> 数列{1, 2};
    std::vector<std::vector<float>> 表格;
    平台::Handle<平台::Entity> 自己;
    LINYE_FIELDS(全类型, 整数, 长整数, 小数, 双精度, 开关, 文字, 位置, 类别, 单个, 数列, 表格, 自己)
};

// A record declared from outside its body, like a component whose two lists are its saved form.
struct 种植记录 {
    std::vector<glm::vec3> 种植列表;
    std::vector<glm::vec3> 成熟列表;
    float 私有计时 = 0.0f; // not a saved field
};

} // namespace

// Sits at global scope, between two openings of the unnamed namespace. 私有计时 is left out of the
// list, so it is neither written nor touched by a read.
LINYE_RECORD(种植记录, 种植列表, 成熟列表)

namespace {

TEST(Serializer, PrettyFormKeepsDeclaredOrderRawUtf8AndShortestFloats) {
    背包保存数据 bag;
    bag.物品列表.push_back({"苹果", 3, false, 0.3f, {}});
    bag.物品列表.push_back({"石斧", 1, true, 0.1f, {42}});
    const std::string expected = R"({
    "物品列表": [
        {
            "物品名称": "苹果",
            "数量": 3,
            "是否装备": false,
            "耐久度": 0.3,
            "物品图标": {
                "instanceID": 0
            }
        },
        {
            "物品名称": "石斧",
            "数量": 1,
            "是否装备": true,
            "耐久度": 0.1,
            "物品图标": {
                "instanceID": 42
            }
        }
    ]
})";
    // 0.3f widened to double would print as 0.30000001192092896, so the plain 0.3 in the expected
    // text also proves that floats are formatted at their own precision.
    EXPECT_EQ(平台::to_json(bag, Indent::Pretty), expected);
    EXPECT_EQ(
        平台::to_json(bag, Indent::Compact),
        R"({"物品列表":[{"物品名称":"苹果","数量":3,"是否装备":false,"耐久度":0.3,"物品图标":{"instanceID":0}},)"
        R"({"物品名称":"石斧","数量":1,"是否装备":true,"耐久度":0.1,"物品图标":{"instanceID":42}}]})");
}

TEST(Serializer, RoundTripRestoresEveryKindOfField) {
    全类型 a;
    a.整数 = -5;
    // This is 2^53 + 1; a detour through double would bring back 9007199254740992.
    a.长整数 = 9007199254740993LL; // not representable as a double
    a.小数 = 1.0f / 3.0f;
    // The sum is 0.30000000000000004, which needs all 17 significant digits to read back equal.
    a.双精度 = 0.1 + 0.2;
    a.开关 = false;
    a.文字 = "含\"引号\"与\\反斜杠\n和换行";
    a.位置 = {-0.3f, 1e-7f, 12345.678f};
    a.类别 = 种类::食物;
    a.单个 = {"浆果", 9, true, 0.75f, {}};
    a.数列 = {3, -1, 4};
    // The empty row in the middle must come back as a row of its own, not be dropped.
    a.表格 = {{0.3f}, {}, {1.5f, 2.5f}};

    for (Indent indent : {Indent::Pretty, Indent::Compact}) {
        const std::string text = 平台::to_json(a, indent);
        auto back = 平台::from_json<全类型>(text);
        ASSERT_TRUE(back.ok()) << back.error;
        const 全类型& b = *back.value;
        EXPECT_EQ(b.整数, a.整数);
        EXPECT_EQ(b.长整数, a.长整数);
        EXPECT_EQ(b.小数, a.小数);
        EXPECT_EQ(b.双精度, a.双精度);
        EXPECT_EQ(b.开关, a.开关);
        EXPECT_EQ(b.文字, a.文字);
        EXPECT_EQ(b.位置, a.位置);
        EXPECT_EQ(b.类别, a.类别);
        EXPECT_EQ(b.单个.物品名称, a.单个.物品名称);
        EXPECT_EQ(b.单个.耐久度, a.单个.耐久度);
        EXPECT_EQ(b.数列, a.数列);
        EXPECT_EQ(b.表格, a.表格);
        // Writing the copy again must give identical text, which also covers members not compared
        // one by one above, such as 单个.数量 and 自己.
        EXPECT_EQ(平台::to_json(b, indent), text);
    }
    const std::string compact = 平台::to_json(a, Indent::Compact);
    // This works on the whole text because no string in the record holds a space or tab, and the
    // line break in 文字 is written as an escape.
    EXPECT_EQ(compact.find_first_of(" \n\t"), std::string::npos) << compact;
    EXPECT_NE(compact.find(R"("位置":{"x":-0.3,"y":1e-07,"z":12345.678})"), std::string::npos) << compact;
    EXPECT_NE(compact.find(R"("类别":7)"), std::string::npos);
    EXPECT_NE(compact.find(R"("自己":{"instanceID":0})"), std::string::npos);
}

TEST(Serializer, FloatsAreWrittenAsShortestTextThatReadsBackExactly) {
    // The list includes the largest finite float (3.4028235e38f) and the smallest subnormal
    // (1.4e-45f). 16777217 is 2^24 + 1, which no float holds, so the literal is already 16777216
    // before it is written.
    for (float f : {0.3f, 0.1f, 2.5f, 10.0f, -1234.5677f, 1e-7f, 3.4028235e38f, 1.4e-45f, 16777217.0f}) {
        物品保存数据 r;
        r.耐久度 = f;
        const std::string text = 平台::to_json(r, Indent::Compact);
        auto back = 平台::from_json<物品保存数据>(text);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value->耐久度, f) << text;
        // The value this catches is 0.1f: as a double it prints 0.10000000149011612, with seven
        // zeros in a row. Widened 0.3f has only six.
        EXPECT_EQ(text.find("0000000"), std::string::npos) << "not the widened double: " << text;
    }
}

TEST(Serializer, NonFiniteFloatsAreLoggedAndWrittenAsZero) {
    // Capture has to be running before to_json, since the errors are logged during the write; the
    // captured lines stay readable after end_capture.
    平台::Log::begin_capture();
    全类型 r;
    r.小数 = std::numeric_limits<float>::quiet_NaN();
    r.双精度 = -std::numeric_limits<double>::infinity();
    r.位置.y = std::numeric_limits<float>::infinity();
    const std::string text = 平台::to_json(r, Indent::Compact);
    平台::Log::end_capture();
    EXPECT_NE(text.find(R"("小数":0.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("双精度":0.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("y":0.0)"), std::string::npos) << text;
    EXPECT_EQ(text.find("null"), std::string::npos);
    int errors = 0;
    for (auto& line : 平台::Log::captured())
        if (line.level == 平台::LogLevel::Error) ++errors;
    // One error for each non-finite number: 小数, 双精度 and the y of 位置. The next check shows that the
    // message names the member.
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(平台::Log::contains("小数"));
}

// Each case feeds one member a value; "kept" means the construction default survives.
TEST(Serializer, MissingNullAndWrongTypedMembersKeepDefaults) {
    // The columns after json hold what each member must be after the read, whether it came from
    // the text or from the default.
    struct Case {
        const char* json;
        int 整数;
        float 小数;
        bool 开关;
        const char* 文字;
        glm::vec3 位置;
        std::vector<int> 数列;
    };
    const glm::vec3 p0{1, 2, 3};
    const std::vector<int> l0{1, 2};
    // Whole-valued numbers such as 3.0 are accepted for an int, but 3.5 is not. Numbers out of
    // range clamp: 1e12 gives INT_MAX, and 1e300 gives the largest float. Inside a list a bad
    // element becomes 0 and keeps its place, so [7,"x",8.5,9.0] reads as {7, 0, 0, 9}. A partial
    // vector such as {"y":9} changes only that component, giving {1, 9, 3}.
    const Case cases[] = {
        {R"({})", 11, 3.5f, true, "默认", p0, l0},
        {R"({"整数":null,"小数":null,"开关":null,"文字":null,"位置":null,"数列":null})", 11, 3.5f, true,
         "默认", p0, l0},
        {R"({"整数":"5","小数":"1","开关":1,"文字":5,"位置":[1,2,3],"数列":{"a":1}})", 11, 3.5f, true, "默认",
         p0, l0},
        {R"({"整数":3.0,"小数":2,"位置":{"y":9}})", 3, 2.0f, true, "默认", {1, 9, 3}, l0},
        {R"({"整数":3.5})", 11, 3.5f, true, "默认", p0, l0},
        {R"({"整数":1e12})", INT_MAX, 3.5f, true, "默认", p0, l0},
        {R"({"整数":-99999999999})", INT_MIN, 3.5f, true, "默认", p0, l0},
        {R"({"整数":18446744073709551615})", INT_MAX, 3.5f, true, "默认", p0, l0},
        {R"({"数列":[7,"x",8.5,9.0]})", 11, 3.5f, true, "默认", p0, {7, 0, 0, 9}},
        {R"({"多余":1,"整数":4,"自己":{"instanceID":99},"单个":5})", 4, 3.5f, true, "默认", p0, l0},
        {R"({"自己":"不是引用","小数":1e300})", 11, 3.4028235e38f, true, "默认", p0, l0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = 平台::from_json<全类型>(c.json);
        // A member of the wrong type is not a failure; the read as a whole still succeeds.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.value->整数, c.整数);
        EXPECT_EQ(r.value->小数, c.小数);
        EXPECT_EQ(r.value->开关, c.开关);
        EXPECT_EQ(r.value->文字, c.文字);
        EXPECT_EQ(r.value->位置, c.位置);
        EXPECT_EQ(r.value->数列, c.数列);
        EXPECT_EQ(r.value->单个.物品名称, "木头");
        // Stays empty even in the row that supplies instanceID 99: the number is not turned into a
        // live handle.
        EXPECT_FALSE(r.value->自己);
    }
}

TEST(Serializer, OverwriteKeepsFieldsWhoseKeysAreAbsent) {
    种植记录 farm;
    farm.种植列表 = {{1, 0, 1}};
    farm.成熟列表 = {{5, 0, 5}, {6, 0, 6}};
    farm.私有计时 = 7.0f;

    EXPECT_EQ(
        平台::to_json(farm, Indent::Compact),
        R"({"种植列表":[{"x":1.0,"y":0.0,"z":1.0}],"成熟列表":[{"x":5.0,"y":0.0,"z":5.0},{"x":6.0,"y":0.0,"z":6.0}]})");

    // 种植列表 held one element and the text brings two; the result has exactly two, so a present list
    // is replaced, not appended to.
    auto status =
        平台::overwrite_from_json(R"({"种植列表":[{"x":2,"y":0,"z":2},{"x":3,"y":0,"z":3}]})", farm);
    ASSERT_TRUE(status.ok) << status.error;
    EXPECT_EQ(farm.种植列表, (std::vector<glm::vec3>{{2, 0, 2}, {3, 0, 3}}));
    EXPECT_EQ(farm.成熟列表, (std::vector<glm::vec3>{{5, 0, 5}, {6, 0, 6}})) << "absent list kept";
    EXPECT_EQ(farm.私有计时, 7.0f);

    ASSERT_TRUE(平台::overwrite_from_json(R"({"种植列表":[]})", farm));
    EXPECT_TRUE(farm.种植列表.empty()) << "a present empty list empties it";

    // A nested record is filled in place as well.
    全类型 all;
    // 40 differs from the default 0, so a nested record that was rebuilt instead of filled in
    // place would show.
    all.单个.数量 = 40;
    ASSERT_TRUE(平台::overwrite_from_json(R"({"单个":{"物品名称":"石头"}})", all));
    EXPECT_EQ(all.单个.物品名称, "石头");
    EXPECT_EQ(all.单个.数量, 40);
}

TEST(Serializer, ParseFailuresAreReportedWithoutThrowingOrTouchingTheTarget) {
    // Besides broken or cut-off text, the list has valid JSON whose top level is not an object: an
    // array, a number and null. A null member keeps its default, but a null document is an error.
    // The last entry is only two of the three bytes of a UTF-8 byte order mark.
    for (const char* bad :
         {"", "{", R"({"种植列表":[{"x":1,)", "[1,2]", "42", "null", "{\"a\":1}x", "\xEF\xBB"}) {
        SCOPED_TRACE(bad);
        auto fresh = 平台::from_json<种植记录>(bad);
        EXPECT_FALSE(fresh.ok());
        EXPECT_FALSE(fresh.error.empty());

        种植记录 farm;
        farm.成熟列表 = {{1, 1, 1}};
        auto status = 平台::overwrite_from_json(bad, farm);
        EXPECT_FALSE(status.ok);
        EXPECT_FALSE(status.error.empty());
        EXPECT_EQ(farm.成熟列表.size(), 1u);
    }
}

TEST(Serializer, CallerCanInspectTheDocumentBeforeReadingIt) {
    // A complete byte order mark is skipped. The parse succeeds although 物品列表 has the wrong shape,
    // because shape is only looked at when a record is read.
    auto parsed = 平台::parse_json("\xEF\xBB\xBF"
                                   R"({"物品列表": {"不是": "数组"}})");
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_FALSE((*parsed.value)["物品列表"].is_array());

    parsed = 平台::parse_json(R"({"物品列表":[{"物品名称":"苹果","数量":2}]})");
    ASSERT_TRUE(parsed);
    背包保存数据 bag;
    EXPECT_TRUE(平台::read_record(*parsed.value, bag));
    ASSERT_EQ(bag.物品列表.size(), 1u);
    EXPECT_EQ(bag.物品列表[0].数量, 2);
    EXPECT_EQ(bag.物品列表[0].耐久度, 1.0f);
    // read_record reports false when the document is not an object.
    EXPECT_FALSE(平台::read_record(平台::Json::array(), bag));
}

TEST(Serializer, AKeyTwiceInOneObjectFailsTheParse) {
    struct Case {
        const char* text;
        bool duplicate;
    };
    const Case cases[] = {
        {R"({"a":1,"a":2})", true},
        {R"({"物品列表":[{"物品名称":"苹果"}],"物品列表":[]})", true},
        {R"({"x":{"k":1,"k":1}})", true},
        {R"({"a":1,"\u0061":2})", true},
        {R"({"a":{"b":1},"a":2})", true},
        {R"([{"k":1},{"k":2}])", false},
        {R"({"k":{"k":1}})", false},
        {R"({"a":{"b":1},"b":2})", false},
        {R"({"a":[{"a":1},{"a":2}],"b":{"a":3}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = 平台::parse_json(c.text);
        EXPECT_EQ(static_cast<bool>(parsed), !c.duplicate) << parsed.error;
        if (c.duplicate) {
            EXPECT_NE(parsed.error.find("出现了不止一次"), std::string::npos) << parsed.error;
        }
    }
}

TEST(Serializer, AParseErrorQuotesAtMost200Characters) {
    // About a million characters, used as a bare token, an unclosed string and a repeated key, so
    // that each kind of message has to shorten its quote.
    const std::string huge(1 << 20, 'z');
    for (const std::string& text :
         {"[" + huge, "{\"x\": \"" + huge, "{\"" + huge + "\":1,\"" + huge + "\":2}",
          "[\"" + std::string(1 << 20, '\x01') + "\"]"}) {
        const auto parsed = 平台::parse_json(text);
        ASSERT_FALSE(parsed);
        // The bound is on the whole message in bytes, so it leaves room for wording around the
        // quoted part.
        EXPECT_LT(parsed.error.size(), 600u) << parsed.error.substr(0, 600);
        EXPECT_FALSE(parsed.error.empty());
    }
    // A short token is quoted whole, as before.
    const auto parsed = 平台::parse_json("[zork]");
    ASSERT_FALSE(parsed);
    // The parser stops at the first character that cannot start a value, so the quote ends at z
    // and not at the end of the word.
    EXPECT_NE(parsed.error.find("last read: '[z'"), std::string::npos) << parsed.error;
}

TEST(Serializer, InvalidUtf8InAStringDoesNotBreakTheWrite) {
    物品保存数据 r;
    // The byte 0xFF never occurs in valid UTF-8.
    r.物品名称 = std::string("坏\xFF字");
    const std::string text = 平台::to_json(r, Indent::Compact);
    auto back = 平台::from_json<物品保存数据>(text);
    ASSERT_TRUE(back.ok()) << text;
    // EF BF BD is U+FFFD, the replacement character: the one bad byte becomes one such character
    // and its neighbours survive.
    EXPECT_EQ(back.value->物品名称, "坏\xEF\xBF\xBD字");
}

} // namespace
