#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "平台/Handle.h"

// Record serializer: one field list per record type drives writing and reading, so the two can
// never disagree about names or order. Keys are written in declared order (ordered_json).
//
//   struct 物品保存数据 {
//       std::string 物品名称;
//       int 数量 = 0;
//       平台::ObjectRefField 物品图标;
//       LINYE_FIELDS(物品保存数据, 物品名称, 数量, 物品图标)
//   };
//
// or, for a type that cannot be edited, at global scope:
//   LINYE_RECORD(某记录, 名称, 数量)
// or by hand:
//   template <> struct 平台::RecordFields<某记录> {
//       static constexpr auto fields = std::make_tuple(平台::field("名称", &某记录::名称));
//   };

namespace 平台 {

using Json = nlohmann::ordered_json;

enum class Indent { Pretty, Compact };

// A reference to a scene object or image that a record carries but nobody reads back. Written in the
// reference form with the referenced run-time id (0 for none); ignored on reading.
struct ObjectRefField {
    std::uint64_t id = 0;
    bool operator==(const ObjectRefField&) const = default;
};

// The member name of the reference form {"instanceID": <run-time id>}.
inline constexpr const char* kReferenceKey = "instanceID";

template <class T, class M> struct Field {
    const char* name;
    M T::*member;
};

template <class T, class M> constexpr Field<T, M> field(const char* name, M T::*member) {
    return {name, member};
}

// Specialise with `static constexpr auto fields = std::make_tuple(field(...), ...);`.
template <class T> struct RecordFields {};

template <class T>
concept HasRecordFieldsTrait = requires {
    RecordFields<T>::fields;
};
template <class T>
concept HasRecordFieldsMember = requires {
    T::record_fields();
};
template <class T>
concept Record = HasRecordFieldsTrait<T> || HasRecordFieldsMember<T>;

template <Record T> constexpr auto record_fields_of() {
    if constexpr (HasRecordFieldsTrait<T>)
        return RecordFields<T>::fields;
    else
        return T::record_fields();
}

// Per-type conversion. Specialise for a type of your own with
//   static Json write(const V&, std::string_view key);  static void read(const Json&, V&);
// where read leaves the value untouched when the JSON does not fit.
template <class V, class Enable = void> struct JsonCodec;

namespace detail {
// Logs the non-finite value and returns the number to write instead (0).
double finite_or_zero(double value, std::string_view key);
// The shortest decimal that reads back as the same float, as a double.
double float_as_decimal(float value);
// An integral JSON number (an integer, or a float with no fractional part), clamped to [lo, hi].
std::optional<std::int64_t> integral_clamped(const Json& j, std::int64_t lo, std::int64_t hi);
std::optional<std::uint64_t> unsigned_clamped(const Json& j, std::uint64_t hi);
Json reference_json(std::uint64_t id);
} // namespace detail

template <> struct JsonCodec<bool> {
    static Json write(bool v, std::string_view) { return v; }
    static void read(const Json& j, bool& v) {
        if (j.is_boolean()) v = j.get<bool>();
    }
};

template <class V>
struct JsonCodec<V,
                 std::enable_if_t<std::is_integral_v<V> && std::is_signed_v<V> && !std::is_same_v<V, bool>>> {
    static Json write(V v, std::string_view) { return static_cast<std::int64_t>(v); }
    static void read(const Json& j, V& v) {
        if (auto n =
                detail::integral_clamped(j, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()))
            v = static_cast<V>(*n);
    }
};

template <class V>
struct JsonCodec<
    V, std::enable_if_t<std::is_integral_v<V> && std::is_unsigned_v<V> && !std::is_same_v<V, bool>>> {
    static Json write(V v, std::string_view) { return static_cast<std::uint64_t>(v); }
    static void read(const Json& j, V& v) {
        if (auto n = detail::unsigned_clamped(j, std::numeric_limits<V>::max())) v = static_cast<V>(*n);
    }
};

template <> struct JsonCodec<float> {
    static Json write(float v, std::string_view key) {
        return detail::float_as_decimal(static_cast<float>(detail::finite_or_zero(v, key)));
    }
    static void read(const Json& j, float& v) {
        if (!j.is_number()) return;
        double d = j.get<double>();
        constexpr double big = std::numeric_limits<float>::max();
        v = static_cast<float>(d > big ? big : (d < -big ? -big : d));
    }
};

template <> struct JsonCodec<double> {
    static Json write(double v, std::string_view key) { return detail::finite_or_zero(v, key); }
    static void read(const Json& j, double& v) {
        if (j.is_number()) v = j.get<double>();
    }
};

template <> struct JsonCodec<std::string> {
    static Json write(const std::string& v, std::string_view) { return v; }
    static void read(const Json& j, std::string& v) {
        if (j.is_string()) v = j.get<std::string>();
    }
};

template <class V> struct JsonCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    using U = std::underlying_type_t<V>;
    static Json write(V v, std::string_view key) { return JsonCodec<U>::write(static_cast<U>(v), key); }
    static void read(const Json& j, V& v) {
        U u = static_cast<U>(v);
        JsonCodec<U>::read(j, u);
        v = static_cast<V>(u);
    }
};

template <> struct JsonCodec<glm::vec3> {
    static Json write(const glm::vec3& v, std::string_view key) {
        Json j = Json::object();
        j["x"] = JsonCodec<float>::write(v.x, key);
        j["y"] = JsonCodec<float>::write(v.y, key);
        j["z"] = JsonCodec<float>::write(v.z, key);
        return j;
    }
    static void read(const Json& j, glm::vec3& v) {
        if (!j.is_object()) return;
        const char* names[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i)
            if (auto it = j.find(names[i]); it != j.end()) JsonCodec<float>::read(*it, v[i]);
    }
};

template <> struct JsonCodec<ObjectRefField> {
    static Json write(const ObjectRefField& v, std::string_view) { return detail::reference_json(v.id); }
    static void read(const Json&, ObjectRefField&) {}
};

// A live handle writes its target's run-time id; a none or destroyed one writes 0. Never read back.
template <class T> struct JsonCodec<Handle<T>> {
    static Json write(const Handle<T>& h, std::string_view) { return detail::reference_json(h ? h.id() : 0); }
    static void read(const Json&, Handle<T>&) {}
};

// A present list replaces the whole list, element by element; elements that do not fit keep the
// element type's default.
template <class V, class A> struct JsonCodec<std::vector<V, A>> {
    static Json write(const std::vector<V, A>& list, std::string_view key) {
        Json j = Json::array();
        for (const auto& e : list)
            j.push_back(JsonCodec<V>::write(e, key));
        return j;
    }
    static void read(const Json& j, std::vector<V, A>& list) {
        if (!j.is_array()) return;
        std::vector<V, A> out;
        out.reserve(j.size());
        for (const auto& e : j) {
            V value{};
            JsonCodec<V>::read(e, value);
            out.push_back(std::move(value));
        }
        list = std::move(out);
    }
};

// Fixed-size arrays: read up to N elements in place; the rest keep their values.
template <class V, std::size_t N> struct JsonCodec<std::array<V, N>> {
    static Json write(const std::array<V, N>& a, std::string_view key) {
        Json j = Json::array();
        for (const auto& e : a)
            j.push_back(JsonCodec<V>::write(e, key));
        return j;
    }
    static void read(const Json& j, std::array<V, N>& a) {
        if (!j.is_array()) return;
        for (std::size_t i = 0; i < N && i < j.size(); ++i)
            JsonCodec<V>::read(j[i], a[i]);
    }
};

template <class T> Json to_json_value(const T& record);
template <class T> bool read_record(const Json& j, T& record);

template <class R> struct JsonCodec<R, std::enable_if_t<Record<R>>> {
    static Json write(const R& r, std::string_view) { return to_json_value(r); }
    // A nested record is filled in place: keys absent from the object keep the current values.
    static void read(const Json& j, R& r) { read_record(j, r); }
};

// ---------------------------------------------------------------------------------------------

// The record as a JSON object, its fields in declared order.
template <class T> Json to_json_value(const T& record) {
    static_assert(Record<T>, "declare the record's fields with LINYE_FIELDS, LINYE_RECORD or RecordFields");
    Json j = Json::object();
    std::apply(
        [&](const auto&... f) {
            ((j[f.name] =
                  JsonCodec<std::remove_cv_t<std::remove_reference_t<decltype(record.*(f.member))>>>::write(
                      record.*(f.member), f.name)),
             ...);
        },
        record_fields_of<T>());
    return j;
}

// Fills the fields whose keys are present and fit; everything else is left as it is.
// False when j is not an object (nothing is changed then).
template <class T> bool read_record(const Json& j, T& record) {
    static_assert(Record<T>, "declare the record's fields with LINYE_FIELDS, LINYE_RECORD or RecordFields");
    if (!j.is_object()) return false;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    auto it = j.find(f.name);
                    if (it == j.end() || it->is_null()) return;
                    using M = std::remove_cv_t<std::remove_reference_t<decltype(record.*(f.member))>>;
                    JsonCodec<M>::read(*it, record.*(f.member));
                }(),
                ...);
        },
        record_fields_of<T>());
    return true;
}

// Text form: 4-space indentation or no blanks at all; non-ASCII written raw.
std::string dump_json(const Json& j, Indent indent = Indent::Pretty);

struct JsonParse {
    std::optional<Json> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};
// Parses text without throwing; the error says where it failed and quotes at most 200 characters of
// the text. A key that appears twice in one object fails the parse: no file we write has one.
JsonParse parse_json(std::string_view text);

template <class T> struct ReadResult {
    std::optional<T> value;
    std::string error;
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

struct ReadStatus {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

namespace detail {
std::string not_an_object_error(const Json& j);
}

template <class T> std::string to_json(const T& record, Indent indent = Indent::Pretty) {
    return dump_json(to_json_value(record), indent);
}

// A new record from text: missing keys keep the construction defaults. Never throws.
template <class T> ReadResult<T> from_json(std::string_view text) {
    ReadResult<T> result;
    JsonParse parsed = parse_json(text);
    if (!parsed) {
        result.error = std::move(parsed.error);
        return result;
    }
    if (!parsed.value->is_object()) {
        result.error = detail::not_an_object_error(*parsed.value);
        return result;
    }
    // Built in place: the record may be large, and GCC 12 misreads a moved temporary as uninitialised.
    result.value.emplace();
    read_record(*parsed.value, *result.value);
    return result;
}

// Fills an existing object from text; fields (lists included) whose keys are absent keep their values.
// On failure the object is untouched.
template <class T> ReadStatus overwrite_from_json(std::string_view text, T& record) {
    JsonParse parsed = parse_json(text);
    if (!parsed) return {false, std::move(parsed.error)};
    if (!parsed.value->is_object()) return {false, detail::not_an_object_error(*parsed.value)};
    read_record(*parsed.value, record);
    return {true, {}};
}

} // namespace 平台

// --- field-list macros: the member names are the keys -----------------------------------------

#define LINYE_DETAIL_PARENS ()
#define LINYE_DETAIL_EXPAND(...) LINYE_DETAIL_EXPAND4(LINYE_DETAIL_EXPAND4(LINYE_DETAIL_EXPAND4(__VA_ARGS__)))
#define LINYE_DETAIL_EXPAND4(...)                                                                            \
    LINYE_DETAIL_EXPAND3(LINYE_DETAIL_EXPAND3(LINYE_DETAIL_EXPAND3(__VA_ARGS__)))
#define LINYE_DETAIL_EXPAND3(...)                                                                            \
    LINYE_DETAIL_EXPAND2(LINYE_DETAIL_EXPAND2(LINYE_DETAIL_EXPAND2(__VA_ARGS__)))
#define LINYE_DETAIL_EXPAND2(...)                                                                            \
    LINYE_DETAIL_EXPAND1(LINYE_DETAIL_EXPAND1(LINYE_DETAIL_EXPAND1(__VA_ARGS__)))
#define LINYE_DETAIL_EXPAND1(...) __VA_ARGS__
#define LINYE_DETAIL_FIELDS(...) __VA_OPT__(LINYE_DETAIL_EXPAND(LINYE_DETAIL_FIELDS_HELPER(__VA_ARGS__)))
#define LINYE_DETAIL_FIELDS_HELPER(m, ...)                                                                   \
    ::平台::field(#m, &LinyeRecordSelf::m)                                                                   \
        __VA_OPT__(, LINYE_DETAIL_FIELDS_AGAIN LINYE_DETAIL_PARENS(__VA_ARGS__))
#define LINYE_DETAIL_FIELDS_AGAIN() LINYE_DETAIL_FIELDS_HELPER

// Inside the record's class body.
#define LINYE_FIELDS(Type, ...)                                                                              \
    static constexpr auto record_fields() {                                                                  \
        using LinyeRecordSelf = Type;                                                                        \
        return std::make_tuple(LINYE_DETAIL_FIELDS(__VA_ARGS__));                                            \
    }

// At global scope, for a record whose class body cannot carry LINYE_FIELDS.
#define LINYE_RECORD(Type, ...)                                                                              \
    template <> struct 平台::RecordFields<Type> {                                                            \
        using LinyeRecordSelf = Type;                                                                        \
        static constexpr auto fields = std::make_tuple(LINYE_DETAIL_FIELDS(__VA_ARGS__));                    \
    };
