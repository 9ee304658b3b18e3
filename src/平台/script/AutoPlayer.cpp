/*
 * Plays the game by injecting random input, one small step per frame. When the step queue is
 * empty, after_frame lets choose pick an action, which injects its first input at once or queues
 * it, then queues the holds, moves and releases that follow; until the queue drains, each frame
 * runs one step and no new action is picked. Random choices come from state_, so adding, dropping
 * or reordering a draw changes everything a seed plays afterwards. Queued steps capture this, so
 * the player must keep its address while they wait; install_autoplayer holds it in a unique_ptr
 * and drives it from the application hooks.
 */
#include "平台/script/AutoPlayer.h"

#include <algorithm>
#include <memory>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/script/ScriptPlayer.h"
#include "平台/ui/Button.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

namespace {
constexpr std::int64_t kAutoFinger = (1ll << 40) + 1; // the primary pointer on a mobile platform

// Filters out objects that are dead, inactive or already marked for destruction, so no action is
// aimed at them.
bool usable(const Object& o) {
    return o.alive() && o.active_in_hierarchy() && !o.marked_for_destruction();
}
} // namespace

AutoPlayer::Settings& AutoPlayer::settings() {
    static Settings s;
    return s;
}

AutoPlayer::AutoPlayer(std::uint64_t seed) : state_(seed) {}

// splitmix64: small, fast and the same on every platform and standard library.
std::uint64_t AutoPlayer::next() {
    // The state advances by a fixed addend modulo 2^64, so a zero seed works too; the mixing below
    // shapes the result and never feeds back into the state.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
int AutoPlayer::below(int n) {
    // A range of one or less gives 0 without consuming a draw, so a list growing from one entry to
    // two shifts the sequence that follows.
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}
double AutoPlayer::unit() {
    // The top 53 bits fill a double's precision exactly: the divisor is 2^53, so the largest
    // result is 1 - 2^-53 and 1.0 is never reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

void AutoPlayer::note(const std::string& what) {
    Log::debug("自动游玩 第" + std::to_string(frame_) + "帧：" + what);
}

void AutoPlayer::press(glm::vec2 p) {
    Input& in = Input::get();
    // Remembered because a touch has to be lifted at a position, and release() takes none.
    pointer_ = p;
    if (in.mobile_platform()) {
        in.inject_touch(kAutoFinger, PointerAction::Kind::Down, p);
    } else {
        // The move comes first, so the button goes down at p and not where the pointer was left.
        in.inject_mouse_move(p);
        in.inject_mouse_button(0, true);
    }
}
void AutoPlayer::move(glm::vec2 p) {
    Input& in = Input::get();
    pointer_ = p;
    if (in.mobile_platform())
        in.inject_touch(kAutoFinger, PointerAction::Kind::Move, p);
    else
        in.inject_mouse_move(p);
}
void AutoPlayer::release() {
    Input& in = Input::get();
    if (in.mobile_platform())
        in.inject_touch(kAutoFinger, PointerAction::Kind::Up, pointer_);
    else
        in.inject_mouse_button(0, false);
}

glm::vec2 AutoPlayer::free_point() {
    Input& in = Input::get();
    const float w = static_cast<float>(in.screen_width()), h = static_cast<float>(in.screen_height());
    glm::vec2 p{0.0f};
    for (int tries = 0; tries < 6; ++tries) {
        // The middle of the screen, where the world is and the HUD is not.
        p = {w * static_cast<float>(0.2 + 0.6 * unit()), h * static_cast<float>(0.2 + 0.6 * unit())};
        // After six covered tries the last point is returned anyway, so callers may still land on
        // UI. On a 1280-pixel width, x falls between 256 and 1024.
        if (UiSystem::get().hit_test(p).empty()) break;
    }
    return p;
}

void AutoPlayer::walk() {
    const auto& keys = settings().walk_keys;
    if (keys.empty()) return rest(10);
    std::vector<Key> held{keys[below(static_cast<int>(keys.size()))]};
    // One walk in three tries a second key; drawing the same key again is dropped, so held has no
    // duplicates.
    if (below(3) == 0) {
        Key second = keys[below(static_cast<int>(keys.size()))];
        if (second != held[0]) held.push_back(second);
    }
    const int frames = 10 + below(110);
    std::string names;
    for (auto k : held) {
        Input::get().inject_key(k, true);
        if (!names.empty()) names += "+";
        names += key_name(k);
    }
    note("走 " + names + " " + std::to_string(frames) + " 帧");
    // The keys went down in this frame, so frames - 1 empty steps and then the release hold them
    // for exactly that many frames: for 10, nine empty steps and the release on the tenth.
    for (int i = 1; i < frames; ++i)
        steps_.push_back([] {});
    steps_.push_back([held] {
        for (auto k : held)
            Input::get().inject_key(k, false);
    });
}

// Returns false before pressing or queueing anything, so choose() can fall back to walk() with no
// input left half done.
bool AutoPlayer::seek() {
    const auto& s = settings();
    if (!s.avatar || !s.target || s.walk_keys.size() < 4) return false;
    Object* avatar = s.avatar();
    if (!avatar || !usable(*avatar)) return false;
    const glm::vec3 from = avatar->position();
    auto target = s.target(from);
    if (!target) return false;
    glm::vec3 d = *target - from;
    // Height is ignored: a target straight above or below counts as reached.
    d.y = 0.0f;
    const float distance = glm::length(d);
    // With a positive reach this branch also takes a distance of zero, which keeps the division by
    // distance further down valid.
    if (distance < s.reach) {
        const int blows = 1 + below(3);
        note("靠近目标，攻击 " + std::to_string(blows) + " 次");
        for (int i = 0; i < blows; ++i) {
            // The points are picked now, against the current UI, though later blows land several
            // frames on: each blow takes three frames, for press, release and a gap.
            const glm::vec2 p = free_point();
            steps_.push_back([this, p] { press(p); });
            steps_.push_back([this] { release(); });
            steps_.push_back([] {});
        }
        return true;
    }
    Object* view = s.view ? s.view() : nullptr;
    if (!view || !usable(*view)) view = avatar;
    glm::vec3 f = view->forward(), r = view->right();
    f.y = r.y = 0.0f;
    // A view looking straight up or down has almost no horizontal forward left, and normalizing it
    // would give a meaningless direction.
    if (glm::length(f) < 1e-4f || glm::length(r) < 1e-4f) return false;
    f = glm::normalize(f);
    r = glm::normalize(r);
    d /= distance;
    const float ahead = glm::dot(d, f), side = glm::dot(d, r);
    std::vector<Key> held;
    // A target 45 degrees to the right gives ahead and side of about 0.71, so forward and right
    // are both held; at 10 degrees side is 0.17 and only forward is.
    if (ahead > 0.38f) held.push_back(s.walk_keys[0]);
    if (ahead < -0.38f) held.push_back(s.walk_keys[2]);
    if (side < -0.38f) held.push_back(s.walk_keys[1]);
    if (side > 0.38f) held.push_back(s.walk_keys[3]);
    if (held.empty()) return false;
    // Farther targets get a longer walk before the next decision: 5 units give 40 frames, and
    // anything from 11.25 units up stops at 90, so the heading is worked out afresh on a later
    // seek.
    const int frames = std::clamp(static_cast<int>(distance * 8.0f), 10, 90);
    std::string names;
    for (auto k : held) {
        Input::get().inject_key(k, true);
        if (!names.empty()) names += "+";
        names += key_name(k);
    }
    note("走向目标 " + names + " " + std::to_string(frames) + " 帧（还有 " +
         std::to_string(static_cast<int>(distance)) + "）");
    for (int i = 1; i < frames; ++i)
        steps_.push_back([] {});
    steps_.push_back([held] {
        for (auto k : held)
            Input::get().inject_key(k, false);
    });
    return true;
}

void AutoPlayer::turn_camera() {
    const glm::vec2 from = free_point();
    // Up to 300 pixels either way across and 100 up or down, spread over 8 to 37 frames.
    const glm::vec2 delta{static_cast<float>((unit() - 0.5) * 600.0),
                          static_cast<float>((unit() - 0.5) * 200.0)};
    const int frames = 8 + below(30);
    note("转动视角 " + std::to_string(static_cast<int>(delta.x)) + "," +
         std::to_string(static_cast<int>(delta.y)));
    press(from);
    for (int k = 1; k <= frames; ++k) {
        // Each position is computed from the start rather than added up, so the last move lands on
        // from + delta without accumulated rounding.
        glm::vec2 p = from + delta * (static_cast<float>(k) / static_cast<float>(frames));
        steps_.push_back([this, p] { move(p); });
    }
    steps_.push_back([this] { release(); });
}

void AutoPlayer::strike() {
    note("攻击");
    press(free_point());
    // The release waits a frame so the press is seen on its own, and the empty step after it
    // separates this strike from the next action.
    steps_.push_back([this] { release(); });
    steps_.push_back([] {});
}

void AutoPlayer::jump() {
    note("跳跃");
    const Key k = settings().jump_key;
    Input::get().inject_key(k, true);
    steps_.push_back([k] { Input::get().inject_key(k, false); });
}

bool AutoPlayer::click_button() {
    UiSystem& ui = UiSystem::get();
    // Layout runs first so that the rectangles and hit tests below describe the current UI.
    ui.layout();
    struct Candidate {
        Object* object;
        glm::vec2 centre;
        double weight;
    };
    std::vector<Candidate> all;
    double total = 0.0;
    Input& in = Input::get();
    const UiRect screen{{0.0f, 0.0f},
                        {static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())}};
    for (Button* b : Engine::get().find_components<Button>()) {
        Object& o = b->object();
        if (!usable(o) || !b->enabled() || !b->accepts_pointer()) continue;
        auto* rect = o.get_component<RectTransform>();
        if (!rect) continue;
        const glm::vec2 c = rect->world_rect().center();
        if (!screen.contains(c)) continue;
        // Only what a tap there would reach: the top hit is the button or inside it.
        auto hits = ui.hit_test(c);
        if (hits.empty() || !hits.front().object ||
            (hits.front().object != &o && !hits.front().object->is_descendant_of(&o)))
            continue;
        double w = settings().button_weight ? settings().button_weight(o) : 1.0;
        // Written as a negation so that a NaN weight is rejected along with zero and negative
        // ones; it would otherwise poison total.
        if (!(w > 0.0)) continue;
        all.push_back({&o, c, w});
        total += w;
    }
    if (all.empty()) return false;
    double pick = unit() * total;
    // The last candidate is the fallback in case rounding leaves pick just past every weight.
    const Candidate* chosen = &all.back();
    for (auto& c : all) {
        // Weights 1, 2 and 1 with a draw of 0.5 give pick 2: the first button takes 1 off, and the
        // remaining 1 is below 2, so the second is chosen.
        if (pick < c.weight) {
            chosen = &c;
            break;
        }
        pick -= c.weight;
    }
    note("点击 " + chosen->object->name());
    press(chosen->centre);
    steps_.push_back([this] { release(); });
    steps_.push_back([] {});
    return true;
}

bool AutoPlayer::drag_element() {
    UiSystem& ui = UiSystem::get();
    ui.layout();
    Input& in = Input::get();
    const UiRect screen{{0.0f, 0.0f},
                        {static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())}};
    std::vector<std::pair<Object*, glm::vec2>> all;
    for (RectTransform* r : Engine::get().find_components<RectTransform>()) {
        Object& o = r->object();
        if (!usable(o)) continue;
        const glm::vec2 c = r->world_rect().center();
        if (!screen.contains(c)) continue;
        auto hits = ui.hit_test(c);
        // Stricter than click_button: the element itself must be the top hit, since a drag
        // starting on a child would grab the child.
        if (hits.empty() || hits.front().object != &o) continue;
        all.emplace_back(&o, c);
    }
    if (all.empty()) return false;
    // Elements are equally likely here; button_weight is not consulted.
    auto [o, from] = all[below(static_cast<int>(all.size()))];
    const glm::vec2 delta{static_cast<float>((unit() - 0.5) * 300.0),
                          static_cast<float>((unit() - 0.5) * 300.0)};
    const int frames = 5 + below(40);
    note("拖动 " + o->name());
    press(from);
    for (int k = 1; k <= frames; ++k) {
        glm::vec2 p = from + delta * (static_cast<float>(k) / static_cast<float>(frames));
        steps_.push_back([this, p] { move(p); });
    }
    steps_.push_back([this] { release(); });
    steps_.push_back([] {});
    return true;
}

void AutoPlayer::rest(int frames) {
    for (int i = 0; i < frames; ++i)
        steps_.push_back([] {});
}

void AutoPlayer::choose() {
    ++actions_;
    const auto& s = settings();
    // An empty play_scene counts as playing everywhere here, while count_minute() then never
    // counts a game.
    const bool playing = s.play_scene.empty() || Engine::get().current_scene() == s.play_scene;
    if (!playing) {
        // Menus, settings and the death screen: buttons lead on; a loading scene has none, so wait.
        if (!click_button()) rest(10);
        rest(10 + below(30));
        return;
    }
    // Out of 100: seek 30, walk 12, camera 10, strike 12, jump 6, button 20, drag 4, rest 6.
    // Changing a bound changes both neighbouring shares.
    const int roll = below(100);
    if (roll < 30) {
        if (!seek()) walk();
    } else if (roll < 42)
        walk();
    else if (roll < 52)
        turn_camera();
    else if (roll < 64)
        strike();
    else if (roll < 70)
        jump();
    else if (roll < 90) {
        if (!click_button()) rest(5);
    } else if (roll < 94) {
        if (!drag_element()) rest(5);
    } else {
        note("休息");
        rest(10 + below(50));
    }
    // Queued behind the action's own steps, this leaves 0 to 7 idle frames before the next choice.
    rest(below(8));
}

// One info line per minute of run time (the headless step makes it game time): what a soak run
// checks for growth. Parsed by scripts/soak.sh, so the "键=值" form stays.
void AutoPlayer::count_minute() {
    Engine& e = Engine::get();
    const auto& s = settings();
    const bool playing = !s.play_scene.empty() && e.current_scene() == s.play_scene;
    // Counts only the change from outside to inside, so staying in the scene adds nothing.
    if (playing && !in_play_) ++games_;
    in_play_ = playing;
    // A hair over, so the sum of 3600 frame steps that falls just short still closes the minute.
    const long minute = static_cast<long>(Time::real_time() / 60.0 + 1e-6);
    // A frame that jumps several minutes writes a single line, for the latest minute.
    if (minute <= minutes_) return;
    minutes_ = minute;
    std::string line = "自动游玩计数 分钟=" + std::to_string(minute) + " 局=" + std::to_string(games_) +
                       " 动作=" + std::to_string(actions_) + " 对象=" + std::to_string(e.object_count()) +
                       " 协程=" + std::to_string(e.routine_count()) + " 场景=" + e.current_scene();
    if (s.counters) {
        if (std::string more = s.counters(); !more.empty()) line += " " + more;
    }
    Log::info(line);
    // Out at once, so a watcher reading the file sees which minute the run has reached.
    Log::flush();
}

void AutoPlayer::after_frame() {
    ++frame_;
    // A fault in what it looks at is a finding of the soak run: logged, and play goes on.
    try {
        // Runs before the early return below, so scene entries and minutes are noticed even in the
        // middle of an action.
        count_minute();
        if (!steps_.empty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
            return;
        }
        choose();
    } catch (const std::exception& e) {
        Log::error("自动游玩出错（第" + std::to_string(frame_) + "帧）：" + e.what());
        // The dropped steps may include the releases of held input, so the walk keys and the
        // pointer are let go here instead.
        steps_.clear();
        for (auto k : settings().walk_keys)
            Input::get().inject_key(k, false);
        release();
    }
}

// ---------------------------------------------------------------- installation

namespace {
std::unique_ptr<AutoPlayer>& player_slot() {
    static std::unique_ptr<AutoPlayer> p;
    return p;
}
} // namespace

// Call it once: a second call would chain the frame hook onto itself and play two steps per frame.
void install_autoplayer() {
    auto& hooks = app_hooks();
    hooks.start_autoplay = [](const AppOptions& o) {
        if (!o.autoplay) return false;
        player_slot() = std::make_unique<AutoPlayer>(*o.autoplay);
        Log::info("自动游玩开始，种子 " + std::to_string(*o.autoplay));
        return true;
    };
    auto previous = hooks.after_frame;
    hooks.after_frame = [previous]() {
        if (previous) {
            int s = previous();
            // A result of zero or more from the earlier hook is passed on at once and the player
            // skips that frame; -1 means carry on.
            if (s >= 0) return s;
        }
        if (player_slot()) player_slot()->after_frame();
        return -1;
    };
    auto previous_end = hooks.run_ended;
    hooks.run_ended = [previous_end]() {
        if (previous_end) previous_end();
        if (auto& p = player_slot()) {
            Log::info("自动游玩结束：" + std::to_string(p->actions()) + " 个动作，进入游戏 " +
                      std::to_string(p->games()) + " 次");
            // Destroying the player empties the slot, so later frames do nothing until autoplay
            // starts again.
            p.reset();
        }
    };
}

} // namespace 平台
