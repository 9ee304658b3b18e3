/*
 * Plays text scripts that drive the game through injected input and check its interface and log.
 * Loading checks each command line against a shared table and keeps just its place in the text;
 * the frame hooks then move pc_ through the lines. An ordinary script advances after a frame,
 * working off waits and queued steps first, while a recording advances before a frame and supplies
 * its time step. A command's run gives 0 to go on in the same frame, 1 to let a frame pass, or 10
 * plus an exit status; the hooks themselves give -1 to continue and otherwise the status that ends
 * the run.
 */
#include "平台/script/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/audio/Audio.h"
#include "平台/input/Input.h"
#include "平台/input/Key.h"
#include "平台/render/Screen.h"
#include "平台/script/StrictParse.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

namespace {
// A registered command's follow-up check, with the same guard as the command.
std::string run_check(const std::function<std::string()>& check) {
    // An exception comes back as a message, like a failed check, so callers need to test just for
    // an empty string.
    try {
        return check();
    } catch (const std::exception& e) {
        return std::string("命令出错：") + e.what();
    }
}

// Far above the 0 to 1000000 that the touch command accepts, so a script's own fingers cannot
// collide with it.
constexpr std::int64_t kScriptFinger = 1ll << 40; // the primary pointer on a mobile platform
// A failure message never carries more than this of the script's own text.
constexpr std::size_t kMaxMessage = 400;

// Empty until a recorder sets it, so run_registered tests it before the call.
std::function<void(const std::string&)>& command_observer() {
    static std::function<void(const std::string&)> o;
    return o;
}

bool coordinate(const std::string& s, double& out) {
    return parse_real(s, -ScriptPlayer::kMaxCoordinate, ScriptPlayer::kMaxCoordinate, out);
}
bool is_coordinate(const std::string& s) {
    double d;
    return coordinate(s, d);
}
// For words that a command's check has already accepted, so the parse result is not looked at
// again. The same holds for integer below.
double number(const std::string& s) {
    double d = 0.0;
    parse_real(s, -1e300, 1e300, d);
    return d;
}
long long integer(const std::string& s) {
    long long v = 0;
    parse_integer(s, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v);
    return v;
}
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}
// Everything after the first n words.
std::string after_words(const std::string& line, int n) {
    // Cuts the original text instead of joining words, so inner blanks survive: for `log a  b` and
    // n = 1 the result is `a  b` with both spaces. Too few words give an empty string.
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) return "";
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return "";
    }
    return trim(line.substr(i));
}
// -1 for any other word lets the mouse commands tell a left-out button from a coordinate.
int mouse_button(const std::string& w) {
    return w == "left" ? 0 : w == "right" ? 1 : w == "middle" ? 2 : -1;
}
// Follows the path one name at a time through direct children. Siblings of the same name are each
// followed, so out can receive several objects; an empty path means o itself is the match.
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
// A plain name matches at any depth; a name with a slash is anchored at a root. `Menu/List/Item`
// starts at roots named Menu and hands `List/Item` to collect_path. Inactive objects are included,
// so callers filter with usable.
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
// Accepts null. An object marked for destruction counts as gone even while it is still alive and
// active.
bool usable(Object* o) {
    return o && o->alive() && o->active_in_hierarchy() && !o->marked_for_destruction();
}
// The size is read back from Screen because Screen::set raises values below one. Input has to
// learn the new height too: to_screen flips y against it.
void set_screen(int w, int h, float scale) {
    Screen::set(w, h, scale);
    Input::get().set_screen_size(Screen::width(), Screen::height());
    Input::get().set_window_pixel_scale(Screen::dpi_scale(), Screen::dpi_scale());
}
} // namespace

// The language's own commands. Each has its check, run when the script loads (the usage line it
// returns is the script error), beside its run, and a recording's leading lines a header step too.
struct ScriptPlayer::Commands {
    using Words = std::vector<std::string>;

    // The commands that wait by themselves do not fit a recording, which states each frame's input.
    static std::string not_in_replay(const std::string& c) {
        return c + " 不能用在录制回放里（每帧的输入已经写明）";
    }
    // These queue their release in steps_, which after_frame works off only outside a replay. In a
    // recording the release would not come, so the checks refuse them there.
    static bool presses(const Words& w) { return w.size() > 1 && (w[1] == "press" || w[1] == "click"); }
    static std::string none(ScriptPlayer&, Line&, Loading&) { return ""; }
    // For header lines that have nothing left to do at run time; 0 moves straight on to the next
    // line.
    static int nothing(ScriptPlayer&, const Line&) { return 0; }

    // frames N
    static std::string check_frames(ScriptPlayer& p, Line& l, Loading&) {
        long long v = 0;
        if (p.replay_) return not_in_replay("frames");
        if (l.words.size() != 2 || !parse_integer(l.words[1], 0, kMaxFrames, v))
            return "frames 需要 0 到 1000000000 之间的整数";
        return "";
    }
    static int run_frames(ScriptPlayer& p, const Line& l) {
        // `frames 3` read after frame 10 leaves 2 after frame 11, 1 after frame 12 and 0 after
        // frame 13, where the next line runs. `frames 0` does not let a frame pass.
        p.wait_frames_ = static_cast<long>(integer(l.words[1]));
        return p.wait_frames_ > 0 ? 1 : 0;
    }

    // wait SECONDS (real time)
    static std::string check_wait(ScriptPlayer& p, Line& l, Loading&) {
        double d = 0.0;
        if (p.replay_) return not_in_replay("wait");
        if (l.words.size() != 2 || !parse_real(l.words[1], 0.0, kMaxSeconds, d))
            return "wait 需要 0 到 16666666 之间的秒数";
        return "";
    }
    static int run_wait(ScriptPlayer& p, const Line& l) {
        double s = number(l.words[1]);
        if (s <= 0) return 0;
        // A deadline on the real clock, which after_frame compares once per frame; game time does
        // not matter to it.
        p.wait_until_ = Time::real_time() + s;
        return 1;
    }

    // key down|up|press NAME
    static std::string check_key(ScriptPlayer& p, Line& l, Loading&) {
        const Words& w = l.words;
        if (p.replay_ && presses(w)) return not_in_replay("key");
        if (w.size() < 3 || (w[1] != "down" && w[1] != "up" && w[1] != "press"))
            return "用法：key down|up|press 键名";
        // Taken from the line's text and not from the third word, so a key name may contain
        // blanks.
        std::string name = after_words(l.text, 2);
        if (!key_from_name(name)) return "未知的键名：" + clip_text(name);
        return "";
    }
    static int run_key(ScriptPlayer& p, const Line& l) {
        Input& in = Input::get();
        // The check found this name when the script loaded, so the optional holds a key.
        const Key k = *key_from_name(after_words(l.text, 2));
        if (l.words[1] == "press") {
            // The press spans frames: down now, up after the next frame, and the empty step makes
            // one more frame pass so that the game sees the release before the next line runs.
            // Click and pad press use the same pattern.
            in.inject_key(k, true);
            p.steps_.push_back([k] { Input::get().inject_key(k, false); });
            p.steps_.push_back([] {});
            return 1;
        }
        in.inject_key(k, l.words[1] == "down");
        return 0;
    }

    // mouse move X Y, mouse wheel DX DY, mouse down|up|click [left|right|middle] [X Y]
    static std::string check_mouse(ScriptPlayer& p, Line& l, Loading&) {
        const Words& w = l.words;
        const std::size_t n = w.size();
        if (p.replay_ && presses(w)) return not_in_replay("mouse");
        if (n < 2)
            return "用法：mouse move X Y、mouse wheel DX DY 或 mouse down|up|click "
                   "[left|right|middle] [X Y]";
        const std::string& a = w[1];
        if (a == "move" || a == "wheel") {
            if (n != 4 || !is_coordinate(w[2]) || !is_coordinate(w[3]))
                return "用法：mouse " + a + (a == "move" ? " X Y" : " DX DY") + "（绝对值不超过 1000000）";
        } else if (a == "down" || a == "up" || a == "click") {
            // i steps over an optional button word; after it there must be nothing or exactly two
            // coordinates. For `mouse click right 10 20` n is 5 and i becomes 3; for `mouse down
            // 10 20` n is 4 and i stays 2.
            std::size_t i = 2;
            if (i < n && mouse_button(w[i]) >= 0) ++i;
            if (!(n == i || (n == i + 2 && is_coordinate(w[i]) && is_coordinate(w[i + 1]))))
                return "用法：mouse " + a + " [left|right|middle] [X Y]";
        } else {
            return "未知的鼠标动作：" + clip_text(a);
        }
        return "";
    }
    static int run_mouse(ScriptPlayer& p, const Line& l) {
        Input& in = Input::get();
        const Words& w = l.words;
        const std::size_t n = w.size();
        if (w[1] == "move") {
            in.inject_mouse_move(p.to_screen(number(w[2]), number(w[3])));
            return 0;
        }
        if (w[1] == "wheel") {
            // Amounts, not a place, so they skip to_screen and its flip.
            in.inject_mouse_wheel({static_cast<float>(number(w[2])), static_cast<float>(number(w[3]))});
            return 0;
        }
        std::size_t i = 2;
        int button = 0;
        // Reading the button also advances i, which the coordinate test on the next line relies
        // on. Without a button word it is the left one.
        if (i < n && mouse_button(w[i]) >= 0) button = mouse_button(w[i++]);
        // The pointer moves first, so the button goes down at the given place.
        if (i + 2 == n) in.inject_mouse_move(p.to_screen(number(w[i]), number(w[i + 1])));
        if (w[1] == "click") {
            in.inject_mouse_button(button, true);
            p.steps_.push_back([button] { Input::get().inject_mouse_button(button, false); });
            p.steps_.push_back([] {});
            return 1;
        }
        in.inject_mouse_button(button, w[1] == "down");
        return 0;
    }

    // touch down|move|up|cancel ID X Y
    static std::string check_touch(ScriptPlayer&, Line& l, Loading&) {
        const Words& w = l.words;
        long long v = 0;
        // Up and cancel need coordinates too. Touch has no replay test, as a recording states each
        // down, move and up by itself.
        if (w.size() != 5 || (w[1] != "down" && w[1] != "move" && w[1] != "up" && w[1] != "cancel") ||
            !parse_integer(w[2], 0, kMaxTouchId, v) || !is_coordinate(w[3]) || !is_coordinate(w[4]))
            return "用法：touch down|move|up|cancel 编号(0 到 1000000) X Y";
        return "";
    }
    static int run_touch(ScriptPlayer& p, const Line& l) {
        const Words& w = l.words;
        auto kind = w[1] == "down"     ? PointerAction::Kind::Down
                    : w[1] == "up"     ? PointerAction::Kind::Up
                    : w[1] == "cancel" ? PointerAction::Kind::Cancel
                                       : PointerAction::Kind::Move;
        Input::get().inject_touch(integer(w[2]), kind, p.to_screen(number(w[3]), number(w[4])));
        return 0;
    }

    // focus lost|gained
    static std::string check_focus(ScriptPlayer&, Line& l, Loading&) {
        if (l.words.size() != 2 || (l.words[1] != "lost" && l.words[1] != "gained"))
            return "用法：focus lost|gained";
        return "";
    }
    static int run_focus(ScriptPlayer&, const Line& l) {
        Input::get().inject_focus(l.words[1] == "gained");
        return 0;
    }

    // pad connect|disconnect, pad down|up|press BUTTON, pad axis AXIS VALUE
    static std::string check_pad(ScriptPlayer& p, Line& l, Loading&) {
        const Words& w = l.words;
        const std::size_t n = w.size();
        double d = 0.0;
        const std::string a = n > 1 ? w[1] : std::string();
        // The shape is tested before the replay rule, so a press with an unknown button gets the
        // usage line even in a recording.
        const bool ok =
            (n == 2 && (a == "connect" || a == "disconnect")) ||
            (n == 3 && (a == "down" || a == "up" || a == "press") && pad_button_from_name(w[2])) ||
            (n == 4 && a == "axis" && pad_axis_from_name(w[2]) && parse_real(w[3], -1.0, 1.0, d));
        if (!ok) return "用法：pad connect|disconnect、pad down|up|press 按钮 或 pad axis 轴 值(-1 到 1)";
        if (p.replay_ && a == "press") return "pad press 不能用在录制回放里（每帧的输入已经写明）";
        return "";
    }
    static int run_pad(ScriptPlayer& p, const Line& l) {
        Input& in = Input::get();
        const Words& w = l.words;
        if (w[1] == "connect" || w[1] == "disconnect") {
            in.inject_pad_connection(w[1] == "connect");
            return 0;
        }
        if (w[1] == "axis") {
            in.inject_pad_axis(*pad_axis_from_name(w[2]), static_cast<float>(number(w[3])));
            return 0;
        }
        // The check accepted this name, as it did the axis name above, so both optionals hold a
        // value.
        const PadButton b = *pad_button_from_name(w[2]);
        if (w[1] == "press") {
            in.inject_pad_button(b, true);
            p.steps_.push_back([b] { Input::get().inject_pad_button(b, false); });
            p.steps_.push_back([] {});
            return 1;
        }
        in.inject_pad_button(b, w[1] == "down");
        return 0;
    }

    // click NAME, drag NAME DX DY SECONDS: the primary pointer on a UI element's centre
    static std::string check_click(ScriptPlayer& p, Line& l, Loading&) {
        if (p.replay_) return not_in_replay("click");
        if (l.words.size() < 2) return "用法：click 名称";
        return "";
    }
    static std::string check_drag(ScriptPlayer& p, Line& l, Loading&) {
        // A name may contain blanks, so the three numbers are found from the end. In `drag Item
        // Slot 40 0 0.5` n is 6 and the numbers are words 3, 4 and 5.
        const Words& w = l.words;
        const std::size_t n = w.size();
        double d = 0.0;
        if (p.replay_) return not_in_replay("drag");
        if (n < 5 || !is_coordinate(w[n - 3]) || !is_coordinate(w[n - 2]) ||
            !parse_real(w[n - 1], 0.0, kMaxDragSeconds, d))
            return "用法：drag 名称 DX DY 秒数（秒数 0 到 600）";
        return "";
    }
    // The element, or none once it has not shown for kElementWaitSeconds. A player waits for a button
    // to show: on a loaded machine the menu can take longer than the script's own wait. The line is
    // tried again each frame until the element is there (the caller has already moved past it).
    static Object* element_or_wait(ScriptPlayer& p, const std::string& name, bool& waiting) {
        // Three outcomes: an element; none with waiting set, where the caller returns 1 to let a
        // frame pass; or none without it, where the time is up and the caller fails.
        waiting = false;
        Object* o = find_element(name);
        if (o) {
            // Cleared on success, so the next click or drag gets a full wait of its own.
            p.element_deadline_.reset();
            return o;
        }
        const double now = Time::real_time();
        // Set on the first miss only; the retries of the same line share one deadline.
        if (!p.element_deadline_) p.element_deadline_ = now + kElementWaitSeconds;
        if (now < *p.element_deadline_) {
            // Points back at this line, because pc_ was moved on before the command ran.
            --p.pc_;
            waiting = true;
            return nullptr;
        }
        p.element_deadline_.reset();
        return nullptr;
    }
    static int run_click(ScriptPlayer& p, const Line& l) {
        bool waiting = false;
        Object* o = element_or_wait(p, l.rest, waiting);
        if (waiting) return 1;
        if (!o) return p.fail(kScriptError, l, "找不到活动的界面元素：" + clip_text(l.rest));
        // Layout comes before the rectangle is read, so that the press goes to where the element
        // is now.
        UiSystem::get().layout();
        // find_element returns only objects with a RectTransform, so the component is there.
        p.press_primary(o->get_component<RectTransform>()->world_rect().center());
        // Capturing the player by reference works because the queue belongs to that same player.
        p.steps_.push_back([&p] { p.release_primary(); });
        p.steps_.push_back([] {});
        return 1;
    }
    static int run_drag(ScriptPlayer& p, const Line& l) {
        const Words& w = l.words;
        const std::size_t n = w.size();
        std::string name;
        // Joins the words between the command and the last three: with six words k takes 1 and 2.
        for (std::size_t k = 1; k + 3 < n; ++k)
            name += (name.empty() ? "" : " ") + w[k];
        bool waiting = false;
        Object* o = element_or_wait(p, name, waiting);
        if (waiting) return 1;
        if (!o) return p.fail(kScriptError, l, "找不到活动的界面元素：" + clip_text(name));
        UiSystem::get().layout();
        glm::vec2 centre = o->get_component<RectTransform>()->world_rect().center();
        p.press_primary(centre);
        // Scripts count y downwards and the screen counts it upwards, so DY changes sign: a DY of
        // 50 moves the pointer to a y that is 50 smaller.
        glm::vec2 d{static_cast<float>(number(w[n - 3])), -static_cast<float>(number(w[n - 2]))};
        double secs = number(w[n - 1]);
        // Sixty moves for each second, one per frame, and at least one. 0.5 seconds gives 30 moves
        // of a thirtieth of the way each; the last, k = 30, ends exactly at centre + d. With 0
        // seconds a single move covers the whole way.
        long frames = std::max(1l, std::lround(secs * 60.0));
        for (long k = 1; k <= frames; ++k) {
            glm::vec2 at = centre + d * (static_cast<float>(k) / frames);
            p.steps_.push_back([&p, at] { p.move_primary(at); });
        }
        p.steps_.push_back([&p] { p.release_primary(); });
        p.steps_.push_back([] {});
        return 1;
    }

    // screenshot FILE
    static std::string check_screenshot(ScriptPlayer&, Line& l, Loading&) {
        return l.words.size() < 2 ? "用法：screenshot 文件" : "";
    }
    static int run_screenshot(ScriptPlayer&, const Line& l) {
        const std::string& file = l.rest;
        auto& hook = app_hooks().screenshot;
        if (hook) {
            // A failed picture, like a run without a screenshot hook, is only a warning; the
            // script goes on.
            if (!hook(file)) Log::warn("截图失败：" + clip_text(file));
        } else {
            Log::warn("没有可截图的画面（无窗口运行）：" + clip_text(file));
        }
        return 0;
    }

    // log TEXT
    static int run_log(ScriptPlayer&, const Line& l) {
        Log::info(l.rest);
        return 0;
    }

    // expect-log TEXT: some log line since the start held it
    static std::string check_expect_log(ScriptPlayer& p, Line& l, Loading&) {
        if (l.rest.empty()) return "用法：expect-log 文字";
        // The text is registered while loading, so the log sink can mark it long before this
        // command is reached. Equal texts share one entry, and l.watch remembers its index.
        for (std::size_t k = 0; k < p.watched_.size() && l.watch < 0; ++k)
            if (p.watched_[k].text == l.rest) l.watch = static_cast<int>(k);
        if (l.watch < 0) {
            l.watch = static_cast<int>(p.watched_.size());
            p.watched_.push_back({l.rest, false});
        }
        return "";
    }
    static int run_expect_log(ScriptPlayer& p, const Line& l) {
        // Nothing is searched here: the sink set in begin has already marked the text if a line
        // held it.
        if (l.watch >= 0 && p.watched_[l.watch].seen) return 0;
        return p.fail(kExpectFailed, l,
                      "日志中没有：" + clip_text(l.rest) + "（共 " + std::to_string(p.log_lines_) + " 行）");
    }

    // expect-text NAME TEXT
    static std::string check_expect_text(ScriptPlayer&, Line& l, Loading&) {
        return l.words.size() < 3 ? "用法：expect-text 名称 文字" : "";
    }
    static int run_expect_text(ScriptPlayer& p, const Line& l) {
        const std::string& name = l.words[1];
        // The name is a single word here and the rest of the line is the wanted text: `expect-text
        // Title Hello world` looks for `Hello world` in Title.
        std::string want = after_words(l.rest, 1);
        Object* o = find_element(name);
        if (!o) return p.fail(kExpectFailed, l, "找不到活动的界面元素：" + clip_text(name));
        Text* t = o->get_component<Text>();
        // Falls back to the children, for an element whose label sits on an object below it.
        if (!t) t = o->get_component_in_children<Text>();
        if (!t) return p.fail(kExpectFailed, l, "界面元素没有文字：" + clip_text(name));
        // A part of the text is enough, and it may be in either the full text or the visible one.
        if (t->text().find(want) != std::string::npos || t->visible_text().find(want) != std::string::npos)
            return 0;
        return p.fail(kExpectFailed, l,
                      clip_text(name) + " 的文字是“" + clip_text(t->text()) + "”，不含“" + clip_text(want) +
                          "”");
    }

    // expect-active NAME yes|no
    static std::string check_expect_active(ScriptPlayer&, Line& l, Loading&) {
        const Words& w = l.words;
        if (w.size() < 3 || (w.back() != "yes" && w.back() != "no")) return "用法：expect-active 名称 yes|no";
        return "";
    }
    static int run_expect_active(ScriptPlayer& p, const Line& l) {
        const Words& w = l.words;
        std::string name;
        // The name is what stands between the command and the final yes or no, so it may have
        // several words.
        for (std::size_t k = 1; k + 1 < w.size(); ++k)
            name += (name.empty() ? "" : " ") + w[k];
        bool want = w.back() == "yes";
        // A missing object and an inactive one look the same here: both satisfy `no`.
        bool found = find_active(name) != nullptr;
        if (found == want) return 0;
        return p.fail(kExpectFailed, l,
                      want ? "没有活动的对象：" + clip_text(name) : "对象仍然活动：" + clip_text(name));
    }

    // quit
    static std::string check_quit(ScriptPlayer&, Line& l, Loading&) {
        return l.words.size() != 1 ? "quit 不带参数" : "";
    }
    static int run_quit(ScriptPlayer& p, const Line&) {
        // after_frame returns 0 once this is set, should another frame still come. A recording
        // does not get here, because before_frame ends the run at `quit` itself.
        p.quitting_ = true;
        Engine::get().request_quit();
        return 1;
    }

    // replay: the script is a recording (its first command)
    static std::string check_replay(ScriptPlayer& p, Line& l, Loading& s) {
        if (!s.first) return "replay 必须是脚本的第一条命令";
        if (l.words.size() != 1) return "replay 不带参数";
        // Set during loading, so the checks of the lines that follow already know they belong to a
        // recording.
        p.replay_ = true;
        s.in_header = true;
        return "";
    }

    // seed SEED [ID_SEED] (a recording's header)
    static std::string check_seed(ScriptPlayer&, Line& l, Loading& s) {
        const Words& w = l.words;
        unsigned long long u = 0;
        if (!s.in_header) return "seed 只能紧跟在开头的 replay 之后";
        if (w.size() < 2 || w.size() > 3 || !parse_unsigned(w[1], u) ||
            (w.size() == 3 && !parse_unsigned(w[2], u)))
            return "用法：seed 种子 [编号种子]（0 到 18446744073709551615）";
        return "";
    }
    static void header_seed(ScriptPlayer&, const Line& l) {
        const Words& w = l.words;
        unsigned long long s = 0, ids = 0;
        parse_unsigned(w[1], s);
        // Stays empty when the line has one number, and reseed is told so.
        std::optional<std::uint64_t> id_seed;
        if (w.size() == 3 && parse_unsigned(w[2], ids)) id_seed = ids;
        // The recorded seed wins over a different --seed; the run goes on after the warning.
        if (app_options().seed && *app_options().seed != s)
            Log::warn("回放使用录制时的种子 " + w[1] + "，而不是 --seed " +
                      std::to_string(*app_options().seed));
        reseed(s, id_seed);
    }

    // options SWITCHES… (a recording's header)
    static std::string check_options(ScriptPlayer&, Line&, Loading& s) {
        return s.in_header ? "" : "options 只能紧跟在开头的 replay 之后";
    }
    static void header_options(ScriptPlayer&, const Line& l) {
        // A replay plays the same controls only under the same switches.
        const Words& w = l.words;
        bool touch = false, dev = false;
        for (std::size_t k = 1; k < w.size(); ++k) {
            touch |= w[k] == "--touch";
            dev |= w[k] == "--dev";
        }
        // A touch switch that differs either way is reported, while --dev is reported only if the
        // recording had it and this run does not. Other words on the line are ignored.
        if (touch != app_options().touch)
            Log::warn(std::string("录制时") + (touch ? "用了" : "没有用") + " --touch，这次" +
                      (app_options().touch ? "用了" : "没有用") + "：回放会走样");
        if (dev && !app_options().developer) Log::warn("录制时用了 --dev，这次没有：回放会走样");
    }

    // screen W H [SCALE] (anywhere; in a recording's header before the scene is built)
    static std::string check_screen(ScriptPlayer&, Line& l, Loading&) {
        const Words& w = l.words;
        const std::size_t n = w.size();
        long long v = 0;
        double d = 0.0;
        if ((n != 3 && n != 4) || !parse_integer(w[1], kMinWindowSide, kMaxWindowSide, v) ||
            !parse_integer(w[2], kMinWindowSide, kMaxWindowSide, v) ||
            (n == 4 && (!parse_real(w[3], 0.0, 16.0, d) || d <= 0.0)))
            return "用法：screen 宽 高 [缩放]（宽高 16 到 16384，缩放大于 0、不超过 16）";
        return "";
    }
    static void header_screen(ScriptPlayer&, const Line& l) {
        const Words& w = l.words;
        set_screen(static_cast<int>(integer(w[1])), static_cast<int>(integer(w[2])),
                   w.size() == 4 ? static_cast<float>(number(w[3])) : 1.0f);
    }
    static int run_screen(ScriptPlayer& p, const Line& l) {
        // The same work at either time: from apply_header for a leading line, from here for a size
        // change in the middle.
        header_screen(p, l);
        return 0;
    }

    // step DT [N]: a recording's frames with exactly the recorded time step
    static std::string check_step(ScriptPlayer& p, Line& l, Loading&) {
        const Words& w = l.words;
        const std::size_t n = w.size();
        long long v = 0;
        double d = 0.0;
        if (!p.replay_) return "step 只能用在以 replay 开头的录制里";
        if ((n != 2 && n != 3) || !parse_real(w[1], 0.0, kMaxStep, d) ||
            (n == 3 && !parse_integer(w[2], 1, kMaxFrames, v)))
            return "用法：step 秒数 [帧数]（秒数 0 到 3600，帧数 1 到 1000000000）";
        return "";
    }
    static int run_step(ScriptPlayer& p, const Line& l) {
        p.step_dt_ = number(l.words[1]);
        // The present frame uses up one of the count. `step 0.016 5` leaves 4, which before_frame
        // hands to the next four frames with the same dt.
        p.step_left_ = l.words.size() == 3 ? static_cast<long>(integer(l.words[2])) - 1 : 0;
        p.next_dt_ = p.step_dt_;
        return 1;
    }

    static std::map<std::string, Entry, std::less<>> all() {
        std::map<std::string, Entry, std::less<>> t;
        // The header function does more than run early: load_text treats a command that has one as
        // part of a recording's leading lines.
        auto add = [&t](const char* name, auto check, auto run,
                        void (*header)(ScriptPlayer&, const Line&) = nullptr) {
            Entry& e = t[name];
            e.check = check;
            e.run = run;
            e.header = header;
        };
        add("frames", check_frames, run_frames);
        add("wait", check_wait, run_wait);
        add("key", check_key, run_key);
        add("mouse", check_mouse, run_mouse);
        add("touch", check_touch, run_touch);
        add("focus", check_focus, run_focus);
        add("pad", check_pad, run_pad);
        add("click", check_click, run_click);
        add("drag", check_drag, run_drag);
        add("screenshot", check_screenshot, run_screenshot);
        add("log", none, run_log);
        add("expect-log", check_expect_log, run_expect_log);
        add("expect-text", check_expect_text, run_expect_text);
        add("expect-active", check_expect_active, run_expect_active);
        add("quit", check_quit, run_quit);
        // The header's lines did their work before the scene was built.
        add("replay", check_replay, nothing);
        add("seed", check_seed, nothing, header_seed);
        add("options", check_options, nothing, header_options);
        // The one command here with both a real run and a header step, since a size can also
        // change during a recording.
        add("screen", check_screen, run_screen, header_screen);
        add("step", check_step, run_step);
        return t;
    }
};

// Built on first use and shared by all players, so commands can be registered before a player
// exists.
std::map<std::string, ScriptPlayer::Entry, std::less<>>& ScriptPlayer::table() {
    static std::map<std::string, Entry, std::less<>> t = Commands::all();
    return t;
}

// A name that is already registered gets the new command in place of the old one; the language's
// own names are refused with a warning.
void ScriptPlayer::register_command(const std::string& name, Command command) {
    Entry& e = table()[name];
    if (e.built_in()) {
        Log::warn("脚本命令 " + clip_text(name) + " 是脚本语言自己的命令，不能另行注册");
        return;
    }
    e.registered = std::move(command);
}
void ScriptPlayer::unregister_command(const std::string& name) {
    // Unknown names and built-in commands are left alone.
    auto it = table().find(name);
    if (it != table().end() && !it->second.built_in()) table().erase(it);
}
void ScriptPlayer::set_command_observer(std::function<void(const std::string& line)> observer) {
    command_observer() = std::move(observer);
}

// The first usable match in tree order wins, so an inactive element of the same name does not hide
// an active one after it.
Object* ScriptPlayer::find_element(const std::string& name) {
    for (Object* o : matching(name))
        if (usable(o) && o->get_component<RectTransform>()) return o;
    return nullptr;
}

// Prefers an interface element, then takes any usable object of that name, such as one in the
// world without a RectTransform.
Object* ScriptPlayer::find_active(const std::string& name) {
    if (Object* o = find_element(name)) return o;
    for (Object* o : matching(name))
        if (usable(o)) return o;
    return nullptr;
}

ScriptPlayer::~ScriptPlayer() {
    // The sink captured this player, so it must be gone before the player is.
    if (sink_ >= 0) Log::remove_sink(sink_);
}

void ScriptPlayer::begin() {
    // A second call would add a second sink and count each log line twice.
    if (sink_ >= 0) return;
    // Lines logged before this point are not seen by expect-log. An entry that is marked stays
    // marked.
    sink_ = Log::add_sink([this](LogLevel, std::string_view line) {
        ++log_lines_;
        for (auto& w : watched_)
            if (!w.seen && line.find(w.text) != std::string_view::npos) w.seen = true;
    });
}

bool ScriptPlayer::load_file(const std::string& path, std::string& error) {
    // Without O_NONBLOCK a FIFO nobody writes to would block the open for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "无法读取脚本文件：" + clip_text(path) + "（" + std::strerror(errno) + "）";
        return false;
    }
    // Closes the descriptor on every way out of the function, the early errors included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor and not the path, so the file that was checked is the file
    // that is read. Directories and FIFOs stop here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "脚本不是普通文件：" + clip_text(path);
        return false;
    }
    auto too_large = [&] {
        error = "脚本文件超过 " + std::to_string(kMaxScriptBytes >> 20) + " MB：" + clip_text(path);
        return false;
    };
    // Refused before the buffer is allocated at the reported size.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxScriptBytes) return too_large();
    // Read to the limit and one byte past it: a file that grows while it is read is caught too.
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t have = 0;
    for (;;) {
        // A full buffer is no proof of the end, so it grows by up to 4096 bytes and reads on. A
        // 100-byte file fills its 100 bytes, grows to 4196, reads 0 and stops. Filling the one
        // byte past the limit means the file is too large.
        if (have == text.size()) {
            if (text.size() > kMaxScriptBytes) return too_large();
            text.resize(std::min(text.size() + 4096, kMaxScriptBytes + 1));
        }
        const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
        // A signal interrupted the read before it got data; it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "无法读取脚本文件：" + clip_text(path) + "（" + std::strerror(errno) + "）";
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    // Cuts off the part of the buffer that no read filled.
    text.resize(have);
    if (text.size() > kMaxScriptBytes) return too_large();
    return load_text(text, error);
}

// Rebuilds a line from its stored place whenever it is needed, so a long recording costs a small
// record per line and not a list of strings. The watch index is carried over because it was found
// during the check.
ScriptPlayer::Line ScriptPlayer::line_at(std::size_t index) const {
    const Stored& s = lines_[index];
    Line l;
    l.number = s.number;
    l.watch = s.watch;
    l.text = text_.substr(s.offset, s.length);
    std::istringstream ws(l.text);
    for (std::string w; ws >> w;)
        l.words.push_back(w);
    l.rest = after_words(l.text, 1);
    return l;
}

bool ScriptPlayer::load_text(const std::string& text, std::string& error) {
    // A player can be loaded again: what the previous script left in these fields goes first, and
    // after an error no lines remain.
    lines_.clear();
    text_.clear();
    watched_.clear();
    pc_ = 0;
    header_end_ = 0;
    replay_ = false;
    if (text.size() > kMaxScriptBytes) {
        error = "脚本超过 " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return false;
    }
    std::string src = text;
    // Drops a UTF-8 byte order mark, which would otherwise stick to the first command's name. It
    // happens before the offsets are taken, since they refer to the shortened text.
    if (src.rfind("\xEF\xBB\xBF", 0) == 0) src.erase(0, 3);
    int number = 0;
    Loading loading;
    auto bad = [&](const std::string& why) {
        lines_.clear();
        error = clip_text("脚本第 " + std::to_string(number) + " 行：" + why, kMaxMessage);
        return false;
    };
    for (std::size_t begin = 0; begin < src.size();) {
        std::size_t end = src.find('\n', begin);
        if (end == std::string::npos) end = src.size();
        const std::size_t next = end + 1;
        ++number;
        // Measured before trimming, so trailing blanks and the \r count towards the limit.
        if (end - begin > kMaxLineBytes) return bad("这一行超过 " + std::to_string(kMaxLineBytes) + " 字节");
        if (end > begin && src[end - 1] == '\r') --end;
        // Trimmed of blanks and tabs, as a place in the text.
        while (begin < end && (src[begin] == ' ' || src[begin] == '\t'))
            ++begin;
        while (end > begin && (src[end - 1] == ' ' || src[end - 1] == '\t'))
            --end;
        const std::string t = src.substr(begin, end - begin);
        // The place of the trimmed line is saved before begin moves on. When the last line has no
        // newline, next lies one past the size and the loop ends.
        const std::size_t t_offset = begin;
        begin = next;
        if (t.empty() || t[0] == '#') continue;
        Line l;
        l.number = number;
        l.text = t;
        std::istringstream ws(t);
        for (std::string w; ws >> w;)
            l.words.push_back(w);
        // Other blanks (\v, \f, a second \r) survive the trim but split into no words: a blank line.
        if (l.words.empty()) continue;
        l.rest = after_words(t, 1);
        auto it = table().find(l.words[0]);
        // Commands are looked up while loading, so those of the content have to be registered
        // before the script is read.
        if (it == table().end()) return bad("未知的命令：" + clip_text(l.words[0]));
        const Entry& e = it->second;
        // A recording's leading lines are those with a header step, right after the replay.
        if (!e.header) loading.in_header = false;
        // Judged by stored lines, so comments and blank lines may stand before `replay`.
        loading.first = lines_.empty();
        // The check runs after in_header was cleared above: `replay` has no header step of its own
        // and its check switches the flag on again. A registered command without a check is
        // accepted with any words.
        const std::string why = e.built_in()         ? e.check(*this, l, loading)
                                : e.registered.check ? e.registered.check(l.words)
                                                     : "";
        if (!why.empty()) return bad(why);
        // One past the last leading line: with replay, seed and screen at 0, 1 and 2 it ends at 3.
        if (loading.in_header) header_end_ = lines_.size() + 1;
        lines_.push_back(
            {static_cast<std::uint32_t>(t_offset), static_cast<std::uint32_t>(t.size()), number, l.watch});
    }
    // Moved only now, because the loop was still reading src; the stored offsets fit this text.
    text_ = std::move(src);
    return true;
}

void ScriptPlayer::apply_header() {
    if (!replay_) return;
    for (std::size_t i = 1; i < header_end_ && i < lines_.size(); ++i) {
        const Line l = line_at(i);
        auto it = table().find(l.words[0]);
        if (it != table().end() && it->second.header) it->second.header(*this, l);
    }
    // The leading lines are done, so before_frame starts behind them and does not apply a screen
    // line again.
    pc_ = header_end_;
}

// With a height of 720 a script y of 20 becomes 700, the reverse of what the recorder wrote.
glm::vec2 ScriptPlayer::to_screen(double x, double y) const {
    // In double, so a recording's coordinates (written from the top) come back to the very float.
    return {static_cast<float>(x), static_cast<float>(static_cast<double>(Input::get().screen_height()) - y)};
}

// A mobile platform gets a touch of the reserved finger; elsewhere the mouse has to move there
// before its button goes down. The move and the release must take the same branch to end the same
// gesture.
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
    // A touch needs a place even when it ends, and none is passed in, so the current pointer
    // position serves.
    if (in.mobile_platform())
        in.inject_touch(kScriptFinger, PointerAction::Kind::Up, in.mouse_position());
    else
        in.inject_mouse_button(0, false);
}

// Keeps the message in failure_, prints it and logs it. The status comes back bare, as the frame
// hooks return it.
int ScriptPlayer::fail_at(int status, int line, const std::string& why) {
    failure_ = clip_text("脚本第 " + std::to_string(line) + " 行：" + why, kMaxMessage);
    std::fprintf(stderr, "%s\n", failure_.c_str());
    Log::error(failure_);
    return status;
}

int ScriptPlayer::fail(int status, const Line& l, const std::string& why) {
    // The 10 keeps a failure apart from the results 0 and 1: a status of 2 travels as 12, and the
    // frame hooks subtract it again.
    return fail_at(status, l.number, why) + 10;
}

int ScriptPlayer::run_registered(const Line& l) {
    // Looked up again because the command may have been unregistered since the script was loaded.
    auto it = table().find(l.words[0]);
    if (it == table().end() || !it->second.registered.run)
        return fail(kScriptError, l, "未知的命令：" + clip_text(l.words[0]));
    // Told before the command runs, so a recording has the line even if the command then fails.
    if (command_observer()) command_observer()(l.text);
    CommandResult r;
    // A command that trips over the game's state is a script error on its line, not a crash.
    try {
        r = it->second.registered.run(l.words);
    } catch (const std::exception& e) {
        r.error = std::string("命令出错：") + e.what();
    }
    if (!r.error.empty()) return fail(kScriptError, l, r.error);
    if (r.frames <= 0) {
        if (r.then) {
            // No frames to wait for, so the follow-up check runs right away.
            std::string why = run_check(r.then);
            if (!why.empty()) return fail(kScriptError, l, why);
        }
        return 0;
    }
    if (replay_) {
        // A recording carries on frame by frame; the check waits beside it.
        if (r.then) deferred_.push_back({r.frames, std::move(r.then), l.number});
        return 0;
    }
    // Both are worked off in after_frame: the frames count down first, then the check runs.
    wait_frames_ = r.frames;
    if (r.then) then_ = Deferred{r.frames, std::move(r.then), l.number};
    return 1;
}

int ScriptPlayer::run(const Line& l) {
    auto it = table().find(l.words[0]);
    if (it != table().end() && it->second.built_in()) return it->second.run(*this, l);
    return run_registered(l);
}

int ScriptPlayer::check_deferred() {
    for (std::size_t i = 0; i < deferred_.size();) {
        // Counts once per frame. In a recording, a check with 2 frames drops to 1 after the frame
        // its command led into and runs after the following one.
        if (--deferred_[i].frames > 0) {
            ++i;
            continue;
        }
        // Taken out before it runs. i stays where it is, since the next entry has moved into its
        // place.
        Deferred d = std::move(deferred_[i]);
        deferred_.erase(deferred_.begin() + static_cast<long>(i));
        std::string why = run_check(d.check);
        if (!why.empty()) return fail_at(kScriptError, d.line, why);
    }
    return -1;
}

int ScriptPlayer::before_frame() {
    if (!replay_) return -1;
    // Clears the last frame's time step, so it cannot be used for a frame that states none.
    next_dt_.reset();
    if (quitting_) return 0;
    // The rest of a `step DT N`: same dt, and no script line is read.
    if (step_left_ > 0) {
        --step_left_;
        next_dt_ = step_dt_;
        return -1;
    }
    // Input lines return 0, so the loop collects them until a step returns 1: `key down` and the
    // `step` after it belong to one frame. Running out of lines ends the run with status 0.
    while (pc_ < lines_.size()) {
        const Line l = line_at(pc_++);
        // A recording ends where it says so: no extra frame after its last step.
        if (l.words[0] == "quit") return 0;
        int r = run(l);
        if (r >= 10) return r - 10;
        if (r == 1) return -1;
    }
    return 0;
}

int ScriptPlayer::after_frame() {
    if (quitting_) return 0;
    if (replay_) return check_deferred();
    // Short-circuits at zero, so the count does not fall below it. The frame that brings it to
    // zero carries on with what follows.
    if (wait_frames_ > 0 && --wait_frames_ > 0) return -1;
    if (then_) {
        // Emptied before the check runs, so it runs once even if it fails.
        Deferred d = std::move(*then_);
        then_.reset();
        std::string why = run_check(d.check);
        if (!why.empty()) return fail_at(kScriptError, d.line, why);
    }
    if (wait_until_) {
        // The small tolerance keeps a rounding difference from costing one more frame.
        if (Time::real_time() < *wait_until_ - 1e-6) return -1;
        wait_until_.reset();
    }
    if (!steps_.empty()) {
        // One queued step per frame. After the last one the script goes on in the same call, which
        // is why the gestures end with an empty step.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        if (!steps_.empty()) return -1;
    }
    // Several lines may run after one frame; only a command that returns 1 or fails stops the
    // loop. The end of the script ends the run with status 0.
    while (pc_ < lines_.size()) {
        int r = run(line_at(pc_++));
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
        // Listening starts before the header is applied, so warnings logged there can be found by
        // expect-log. The slot is filled last, so a script that fails to load leaves it as it was.
        p->begin();
        p->apply_header();
        player_slot() = std::move(p);
        return true;
    };
    // Chained: an earlier hook is asked first, and a result of zero or more from it ends the run
    // without asking the player.
    auto previous_before = hooks.before_frame;
    hooks.before_frame = [previous_before]() {
        if (previous_before) {
            int s = previous_before();
            if (s >= 0) return s;
        }
        return player_slot() ? player_slot()->before_frame() : -1;
    };
    // The other way round from the frame hooks: the player's recorded step goes first, and an
    // earlier hook is asked only if there is none.
    auto previous_time = hooks.frame_time;
    hooks.frame_time = [previous_time]() -> std::optional<double> {
        if (player_slot())
            if (auto t = player_slot()->frame_time()) return t;
        return previous_time ? previous_time() : std::nullopt;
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
    // The height has to be known before script coordinates can be flipped; a screen command
    // replaces it later.
    in.set_screen_size(o.window_width, o.window_height);
    std::string platform = SDL_GetPlatform();
    // Decides whether the primary pointer of click and drag is a finger or the mouse.
    in.set_mobile_platform(platform == "Android" || platform == "iOS");
    // Called for its effect alone: the interface system is there before the first frame.
    UiSystem::get();
    Audio::install(o);
}

} // namespace 平台
