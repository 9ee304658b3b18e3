#include "平台/script/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <SDL.h>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/audio/Audio.h"
#include "平台/input/Input.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

namespace {
constexpr std::int64_t kScriptFinger = 1ll << 40; // the primary pointer on a mobile platform

bool to_float(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == 0 && end != s.c_str() && std::isfinite(out);
}
bool to_long(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == 0 && end != s.c_str();
}
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}
// Everything after the first n words.
std::string after_words(const std::string& line, int n) {
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) return "";
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return "";
    }
    return trim(line.substr(i));
}
void collect_path(Object* o, std::string_view path, std::vector<Object*>& out) {
    if (path.empty()) {
        out.push_back(o);
        return;
    }
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (auto& ch : o->children())
        if (ch->name() == seg) collect_path(ch.get(), rest, out);
}
std::vector<Object*> matching(const std::string& name) {
    std::vector<Object*> out;
    if (name.find('/') == std::string::npos) {
        for (Object* r : Engine::get().roots()) {
            // depth-first, sibling order
            std::function<void(Object*)> visit = [&](Object* o) {
                if (o->name() == name) out.push_back(o);
                for (auto& ch : o->children())
                    visit(ch.get());
            };
            visit(r);
        }
        return out;
    }
    auto slash = name.find('/');
    std::string first = name.substr(0, slash);
    for (Object* r : Engine::get().roots())
        if (r->name() == first) collect_path(r, std::string_view(name).substr(slash + 1), out);
    return out;
}
bool usable(Object* o) {
    return o && o->alive() && o->active_in_hierarchy() && !o->marked_for_destruction();
}
} // namespace

Object* ScriptPlayer::find_element(const std::string& name) {
    for (Object* o : matching(name))
        if (usable(o) && o->get_component<RectTransform>()) return o;
    return nullptr;
}

Object* ScriptPlayer::find_active(const std::string& name) {
    if (Object* o = find_element(name)) return o;
    for (Object* o : matching(name))
        if (usable(o)) return o;
    return nullptr;
}

ScriptPlayer::~ScriptPlayer() {
    if (sink_ >= 0) Log::remove_sink(sink_);
}

void ScriptPlayer::begin() {
    if (sink_ >= 0) return;
    sink_ = Log::add_sink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
}

bool ScriptPlayer::load_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "无法读取脚本文件：" + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load_text(ss.str(), error);
}

bool ScriptPlayer::load_text(const std::string& text, std::string& error) {
    lines_.clear();
    pc_ = 0;
    std::string src = text;
    if (src.rfind("\xEF\xBB\xBF", 0) == 0) src.erase(0, 3);
    std::istringstream in(src);
    std::string raw;
    int number = 0;
    auto bad = [&](const std::string& why) {
        error = "脚本第 " + std::to_string(number) + " 行：" + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        Line l;
        l.number = number;
        std::istringstream ws(t);
        for (std::string w; ws >> w;)
            l.words.push_back(w);
        l.rest = after_words(t, 1);
        const std::string& c = l.words[0];
        const std::size_t n = l.words.size();
        float f;
        long v;
        if (c == "frames") {
            if (n != 2 || !to_long(l.words[1], v) || v < 0) return bad("frames 需要一个非负整数");
        } else if (c == "wait") {
            if (n != 2 || !to_float(l.words[1], f) || f < 0) return bad("wait 需要一个非负的秒数");
        } else if (c == "key") {
            if (n != 3 || (l.words[1] != "down" && l.words[1] != "up" && l.words[1] != "press"))
                return bad("用法：key down|up|press 键名");
            if (SDL_GetScancodeFromName(l.words[2].c_str()) == SDL_SCANCODE_UNKNOWN)
                return bad("未知的键名：" + l.words[2]);
        } else if (c == "mouse") {
            if (n < 2) return bad("用法：mouse move X Y 或 mouse down|up|click [left|right] [X Y]");
            const std::string& a = l.words[1];
            if (a == "move") {
                if (n != 4 || !to_float(l.words[2], f) || !to_float(l.words[3], f))
                    return bad("用法：mouse move X Y");
            } else if (a == "down" || a == "up" || a == "click") {
                std::size_t i = 2;
                if (i < n && (l.words[i] == "left" || l.words[i] == "right")) ++i;
                if (!(n == i || (n == i + 2 && to_float(l.words[i], f) && to_float(l.words[i + 1], f))))
                    return bad("用法：mouse " + a + " [left|right] [X Y]");
            } else {
                return bad("未知的鼠标动作：" + a);
            }
        } else if (c == "touch") {
            if (n != 5 || (l.words[1] != "down" && l.words[1] != "move" && l.words[1] != "up") ||
                !to_long(l.words[2], v) || v < 0 || !to_float(l.words[3], f) || !to_float(l.words[4], f))
                return bad("用法：touch down|move|up 编号 X Y");
        } else if (c == "click") {
            if (n < 2) return bad("用法：click 名称");
        } else if (c == "drag") {
            if (n < 5 || !to_float(l.words[n - 3], f) || !to_float(l.words[n - 2], f) ||
                !to_float(l.words[n - 1], f) || f < 0)
                return bad("用法：drag 名称 DX DY 秒数");
        } else if (c == "screenshot") {
            if (n < 2) return bad("用法：screenshot 文件");
        } else if (c == "log" || c == "expect-log") {
            if (l.rest.empty() && c == "expect-log") return bad("用法：expect-log 文字");
        } else if (c == "expect-text") {
            if (n < 3) return bad("用法：expect-text 名称 文字");
        } else if (c == "expect-active") {
            if (n < 3 || (l.words[n - 1] != "yes" && l.words[n - 1] != "no"))
                return bad("用法：expect-active 名称 yes|no");
        } else if (c == "quit") {
            if (n != 1) return bad("quit 不带参数");
        } else {
            return bad("未知的命令：" + c);
        }
        lines_.push_back(std::move(l));
    }
    return true;
}

glm::vec2 ScriptPlayer::to_screen(float x, float y) const {
    return {x, static_cast<float>(Input::get().screen_height()) - y};
}

void ScriptPlayer::press_primary(glm::vec2 p) {
    Input& in = Input::get();
    if (in.mobile_platform()) {
        in.inject_touch(kScriptFinger, PointerAction::Kind::Down, p);
    } else {
        in.inject_mouse_move(p);
        in.inject_mouse_button(0, true);
    }
}
void ScriptPlayer::move_primary(glm::vec2 p) {
    Input& in = Input::get();
    if (in.mobile_platform())
        in.inject_touch(kScriptFinger, PointerAction::Kind::Move, p);
    else
        in.inject_mouse_move(p);
}
void ScriptPlayer::release_primary() {
    Input& in = Input::get();
    if (in.mobile_platform())
        in.inject_touch(kScriptFinger, PointerAction::Kind::Up, in.mouse_position());
    else
        in.inject_mouse_button(0, false);
}

int ScriptPlayer::fail(int status, const Line& l, const std::string& why) {
    failure_ = "脚本第 " + std::to_string(l.number) + " 行：" + why;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    Log::error(failure_);
    return status + 10;
}

int ScriptPlayer::run(const Line& l) {
    Input& in = Input::get();
    const auto& w = l.words;
    const std::string& c = w[0];
    const std::size_t n = w.size();
    if (c == "frames") {
        wait_frames_ = std::strtol(w[1].c_str(), nullptr, 10);
        return wait_frames_ > 0 ? 1 : 0;
    }
    if (c == "wait") {
        double s = std::strtod(w[1].c_str(), nullptr);
        if (s <= 0) return 0;
        wait_until_ = Time::real_time() + s;
        return 1;
    }
    if (c == "key") {
        SDL_Scancode k = SDL_GetScancodeFromName(w[2].c_str());
        if (w[1] == "press") {
            in.inject_key(k, true);
            steps_.push_back([k] { Input::get().inject_key(k, false); });
            steps_.push_back([] {});
            return 1;
        }
        in.inject_key(k, w[1] == "down");
        return 0;
    }
    if (c == "mouse") {
        if (w[1] == "move") {
            in.inject_mouse_move(
                to_screen(std::strtof(w[2].c_str(), nullptr), std::strtof(w[3].c_str(), nullptr)));
            return 0;
        }
        std::size_t i = 2;
        int button = 0;
        if (i < n && (w[i] == "left" || w[i] == "right")) button = w[i++] == "right" ? 1 : 0;
        if (i + 2 == n)
            in.inject_mouse_move(
                to_screen(std::strtof(w[i].c_str(), nullptr), std::strtof(w[i + 1].c_str(), nullptr)));
        if (w[1] == "click") {
            in.inject_mouse_button(button, true);
            steps_.push_back([button] { Input::get().inject_mouse_button(button, false); });
            steps_.push_back([] {});
            return 1;
        }
        in.inject_mouse_button(button, w[1] == "down");
        return 0;
    }
    if (c == "touch") {
        auto kind = w[1] == "down" ? PointerAction::Kind::Down
                    : w[1] == "up" ? PointerAction::Kind::Up
                                   : PointerAction::Kind::Move;
        in.inject_touch(std::strtol(w[2].c_str(), nullptr, 10), kind,
                        to_screen(std::strtof(w[3].c_str(), nullptr), std::strtof(w[4].c_str(), nullptr)));
        return 0;
    }
    if (c == "click" || c == "drag") {
        std::string name = c == "click" ? l.rest : std::string();
        if (c == "drag") {
            for (std::size_t k = 1; k + 3 < n; ++k)
                name += (name.empty() ? "" : " ") + w[k];
        }
        Object* o = find_element(name);
        if (!o) return fail(kScriptError, l, "找不到活动的界面元素：" + name);
        UiSystem::get().layout();
        glm::vec2 centre = o->get_component<RectTransform>()->world_rect().center();
        press_primary(centre);
        if (c == "click") {
            steps_.push_back([this] { release_primary(); });
        } else {
            glm::vec2 d{std::strtof(w[n - 3].c_str(), nullptr), -std::strtof(w[n - 2].c_str(), nullptr)};
            double secs = std::strtod(w[n - 1].c_str(), nullptr);
            long frames = std::max(1l, std::lround(secs * 60.0));
            for (long k = 1; k <= frames; ++k) {
                glm::vec2 p = centre + d * (static_cast<float>(k) / frames);
                steps_.push_back([this, p] { move_primary(p); });
            }
            steps_.push_back([this] { release_primary(); });
        }
        steps_.push_back([] {});
        return 1;
    }
    if (c == "screenshot") {
        std::string file = l.rest;
        auto& hook = app_hooks().screenshot;
        if (hook) {
            if (!hook(file)) Log::warn("截图失败：" + file);
        } else {
            Log::warn("没有可截图的画面（无窗口运行）：" + file);
        }
        return 0;
    }
    if (c == "log") {
        Log::info(l.rest);
        return 0;
    }
    if (c == "expect-log") {
        for (auto& line : log_)
            if (line.find(l.rest) != std::string::npos) return 0;
        return fail(kExpectFailed, l,
                    "日志中没有：" + l.rest + "（共 " + std::to_string(log_.size()) + " 行）");
    }
    if (c == "expect-text") {
        const std::string& name = w[1];
        std::string want = after_words(l.rest, 1);
        Object* o = find_element(name);
        if (!o) return fail(kExpectFailed, l, "找不到活动的界面元素：" + name);
        Text* t = o->get_component<Text>();
        if (!t) t = o->get_component_in_children<Text>();
        if (!t) return fail(kExpectFailed, l, "界面元素没有文字：" + name);
        if (t->text().find(want) != std::string::npos || t->visible_text().find(want) != std::string::npos)
            return 0;
        return fail(kExpectFailed, l, name + " 的文字是“" + t->text() + "”，不含“" + want + "”");
    }
    if (c == "expect-active") {
        std::string name;
        for (std::size_t k = 1; k + 1 < n; ++k)
            name += (name.empty() ? "" : " ") + w[k];
        bool want = w[n - 1] == "yes";
        bool found = find_active(name) != nullptr;
        if (found == want) return 0;
        return fail(kExpectFailed, l, want ? "没有活动的对象：" + name : "对象仍然活动：" + name);
    }
    if (c == "quit") {
        quitting_ = true;
        Engine::get().request_quit();
        return 1;
    }
    return fail(kScriptError, l, "未知的命令：" + c);
}

int ScriptPlayer::after_frame() {
    if (quitting_) return 0;
    if (wait_frames_ > 0 && --wait_frames_ > 0) return -1;
    if (wait_until_) {
        if (Time::real_time() < *wait_until_ - 1e-6) return -1;
        wait_until_.reset();
    }
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        if (!steps_.empty()) return -1;
    }
    while (pc_ < lines_.size()) {
        int r = run(lines_[pc_++]);
        if (r >= 10) return r - 10;
        if (r == 1) return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- installation

namespace {
std::unique_ptr<ScriptPlayer>& player_slot() {
    static std::unique_ptr<ScriptPlayer> p;
    return p;
}
} // namespace

void install_script_player() {
    auto& hooks = app_hooks();
    hooks.start_script = [](const AppOptions& o) {
        auto p = std::make_unique<ScriptPlayer>();
        std::string error;
        if (!o.script || !p->load_file(*o.script, error)) {
            std::fprintf(stderr, "%s\n", error.empty() ? "没有脚本文件" : error.c_str());
            return false;
        }
        p->begin();
        player_slot() = std::move(p);
        return true;
    };
    auto previous = hooks.after_frame;
    hooks.after_frame = [previous]() {
        if (previous) {
            int s = previous();
            if (s >= 0) return s;
        }
        return player_slot() ? player_slot()->after_frame() : -1;
    };
}

void install_input_and_ui(const AppOptions& o) {
    Input& in = Input::get();
    in.set_screen_size(o.window_width, o.window_height);
    std::string platform = SDL_GetPlatform();
    in.set_mobile_platform(platform == "Android" || platform == "iOS");
    UiSystem::get();
    Audio::install(o);
}

} // namespace 平台
