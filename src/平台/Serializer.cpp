#include "平台/Serializer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "平台/CharConv.h"
#include "平台/Log.h"
#include "平台/script/StrictParse.h"

namespace 平台 {
namespace detail {

double finite_or_zero(double value, std::string_view key) {
    if (std::isfinite(value)) return value;
    Log::error("序列化: 字段 \"" + std::string(key) + "\" 的值不是有限数，写为 0");
    return 0.0;
}

double float_as_decimal(float value) {
    char buf[32];
    auto res = 平台::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

std::optional<std::int64_t> integral_clamped(const Json& j, std::int64_t lo, std::int64_t hi) {
    // is_number_integer is also true for unsigned values, so those are excluded here and compared
    // as uint64 below, where values above INT64_MAX stay positive.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        std::int64_t n = j.get<std::int64_t>();
        return n < lo ? lo : (n > hi ? hi : n);
    }
    if (j.is_number_unsigned()) {
        std::uint64_t n = j.get<std::uint64_t>();
        return n > static_cast<std::uint64_t>(hi) ? hi : static_cast<std::int64_t>(n);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        // Compare as doubles first: a huge value must not overflow the conversion.
        if (d <= static_cast<double>(lo)) return lo;
        // INT64_MAX rounds up to 2^63 as a double, so >= is needed: 2^63 itself must be caught
        // before the cast.
        if (d >= static_cast<double>(hi)) return hi;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// With hi 255, 300 gives 255, -5 gives 0, 7.0 gives 7 and 2.5 gives nullopt.
std::optional<std::uint64_t> unsigned_clamped(const Json& j, std::uint64_t hi) {
    if (j.is_number_unsigned()) {
        std::uint64_t n = j.get<std::uint64_t>();
        return n > hi ? hi : n;
    }
    if (j.is_number_integer()) return std::uint64_t{0}; // negative
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        if (d <= 0) return std::uint64_t{0};
        if (d >= static_cast<double>(hi)) return hi;
        return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

Json reference_json(std::uint64_t id) {
    Json j = Json::object();
    j[kReferenceKey] = id;
    return j;
}

std::string not_an_object_error(const Json& j) {
    return std::string("顶层应为 JSON 对象，实际为 ") + j.type_name();
}

} // namespace detail

std::string dump_json(const Json& j, Indent indent) {
    // Invalid UTF-8 in a string is replaced rather than thrown: a save must never fail on it.
    return j.dump(indent == Indent::Pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// The parser's message ends with the token it last read, whole: a 100 MB token would go whole into
// the log and to stderr. The quote keeps its first 200 characters and says how long it was.
std::string bounded_error(std::string_view message) {
    constexpr std::string_view marker = "last read: '";
    constexpr std::size_t kMaxQuote = 200;
    const auto at = message.find(marker);
    if (at == std::string_view::npos) return clip_text(message, 2 * kMaxQuote);
    const std::size_t start = at + marker.size();
    std::string_view quote = message.substr(start);
    if (!quote.empty() && quote.back() == '\'') quote.remove_suffix(1);
    std::string clipped = clip_text(quote, kMaxQuote);
    if (clipped.size() == quote.size()) return std::string(message);
    return std::string(message.substr(0, start)) + clipped + "'（共 " + std::to_string(quote.size()) +
           " 字节）";
}

// Keys already read in each object still open. A key read twice is damage: the parser would keep the
// last value without a word (a second "物品列表": [] would empty a backpack).
class DuplicateKeys {
  public:
    void open() {
        if (depth_ == sets_.size()) sets_.emplace_back();
        auto& keys = sets_[depth_++];
        // A huge object's bucket array would make every later clear at this depth slow.
        if (keys.bucket_count() > 1024)
            keys = {};
        else
            keys.clear();
    }
    void close() {
        if (depth_ > 0) --depth_;
    }
    void key(const std::string& name) {
        if (found_ || depth_ == 0) return;
        if (!sets_[depth_ - 1].insert(name).second) {
            found_ = true;
            name_ = name;
        }
    }
    bool found() const { return found_; }
    const std::string& name() const { return name_; }

  private:
    std::vector<std::unordered_set<std::string>> sets_;
    std::size_t depth_ = 0;
    bool found_ = false;
    std::string name_;
};

} // namespace

JsonParse parse_json(std::string_view text) {
    JsonParse result;
    DuplicateKeys keys;
    auto watch = [&keys](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            keys.open();
            break;
        case Json::parse_event_t::object_end:
            keys.close();
            break;
        case Json::parse_event_t::key:
            if (parsed.is_string()) keys.key(parsed.get_ref<const std::string&>());
            break;
        default:
            break;
        }
        return true;
    };
    try {
        result.value = Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::exception& e) {
        result.error = bounded_error(e.what());
        result.value.reset();
        return result;
    }
    if (keys.found()) {
        result.error = "键 \"" + clip_text(keys.name()) + "\" 在同一个对象里出现了不止一次";
        result.value.reset();
    }
    return result;
}

} // namespace 平台
