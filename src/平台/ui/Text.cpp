/*
 * Turns a string with colour tags into runs of text, each with one colour. parse_rich collects
 * characters into a pending piece and keeps a stack of colours whose top applies to that piece; a
 * recognised tag closes the piece before the stack changes. Anything that is not a recognised tag
 * remains as ordinary text. The other run methods feed it the component's fields or join its runs.
 */
#include "平台/ui/Text.h"

#include <cctype>
#include <cstdlib>

namespace 平台 {

bool Text::parse_color(const std::string& s, glm::vec4& out) {
    static const struct {
        const char* name;
        glm::vec4 c;
    } named[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
    };
    if (!s.empty() && s[0] == '#') {
        std::string hex = s.substr(1);
        // On failure out keeps its old value.
        if (hex.size() != 6 && hex.size() != 8) return false;
        for (char ch : hex)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        // Two hex digits per channel: "80" is 128, giving about 0.502.
        auto byte = [&](int i) { return std::strtol(hex.substr(i * 2, 2).c_str(), nullptr, 16) / 255.0f; };
        out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
        return true;
    }
    std::string lower;
    for (char ch : s)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (auto& n : named)
        if (lower == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> Text::parse_rich(const std::string& src, glm::vec4 base, bool rich) {
    std::string s;
    s.reserve(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Drops the carriage return of a "\r\n" pair; a lone one stays.
        if (src[i] == '\r' && i + 1 < src.size() && src[i + 1] == '\n') continue;
        s += src[i];
    }
    std::vector<TextRun> runs;
    std::vector<glm::vec4> stack{base};
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        // Neighbouring pieces of equal colour become one run, so a tag that changes nothing does
        // not split the text.
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += cur;
        else
            runs.push_back({cur, stack.back()});
        cur.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        if (rich && s[i] == '<') {
            std::size_t close = s.find('>', i);
            // Without a closing '>' the '<' is shown as typed.
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                glm::vec4 c;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                        v = v.substr(1, v.size() - 2);
                    if (parse_color(v, c)) {
                        // The pending piece belongs to the old colour, so it must go out before
                        // the push.
                        flush();
                        c.a *= base.a; // the text's own alpha still fades tagged runs
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && stack.size() > 1) {
                    // The base colour at the bottom is not popped, so a stray closing tag is left
                    // in the text.
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        cur += s[i++];
    }
    flush();
    return runs;
}

std::vector<TextRun> Text::runs() const {
    return parse_rich(text_, color(), rich_);
}

std::string Text::visible_text() const {
    std::string out;
    for (auto& r : runs())
        out += r.text;
    return out;
}

} // namespace 平台
