#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "平台/App.h"
#include "平台/input/Key.h"

namespace 平台 {

class Object;

// A seeded random player for soak and fuzz runs (`linye --autoplay SEED`). Every few frames it picks
// one action — walk, turn the camera, strike, jump, click a random active button, drag a random
// element, or rest — and plays it through the same input pipeline a person uses. It draws from its
// own generator, so the same seed (with the same starting save files) plays the same game, and it
// logs each choice so a failure can be traced back from the seed.
class AutoPlayer {
  public:
    // What the content tells the player about its game; the engine knows no scene or button.
    struct Settings {
        // The scene it mostly plays in; elsewhere (menus, loading, other scenes) it only presses buttons.
        std::string play_scene;
        // How likely a button is to be picked against the others (1 by default, 0 never).
        std::function<double(const Object& button)> button_weight;
        // Forward, left, back, right (relative to the view).
        std::vector<Key> walk_keys{Key::W, Key::A, Key::S, Key::D};
        // The character the walk keys move, and something worth walking to and striking at from
        // where it stands. With both, the player now and then heads there instead of wandering.
        std::function<Object*()> avatar;
        std::function<std::optional<glm::vec3>(glm::vec3 from)> target;
        // The view the walk keys follow; the avatar's own facing when none.
        std::function<Object*()> view;
        // Close enough to strike.
        float reach = 1.8f;
        Key jump_key = Key::Space;
        // The game's own counters (living creatures, pickups, idle pool objects) for the line the
        // player writes once a minute of run time, so a soak run can tell bounded from growing.
        std::function<std::string()> counters;
    };
    static Settings& settings();

    explicit AutoPlayer(std::uint64_t seed);
    // After every frame: plays this frame's part of the current action or picks the next one.
    void after_frame();
    long actions() const { return actions_; }
    // Times the play scene was entered (each new game or continue after a death or the menu).
    long games() const { return games_; }

  private:
    std::uint64_t next();
    int below(int n); // uniform in [0, n)
    double unit();    // uniform in [0, 1)
    void choose();
    void walk();
    bool seek();
    void turn_camera();
    void strike();
    void jump();
    bool click_button();
    bool drag_element();
    void rest(int frames);
    glm::vec2 free_point();  // a screen point over no UI when one is found
    void press(glm::vec2 p); // the primary pointer
    void move(glm::vec2 p);
    void release();
    void note(const std::string& what);
    void count_minute();

    std::uint64_t state_;
    std::deque<std::function<void()>> steps_; // one per frame
    long frame_ = 0;
    long actions_ = 0;
    long games_ = 0;
    long minutes_ = 0; // counter lines written
    bool in_play_ = false;
    glm::vec2 pointer_{0.0f};
};

// Sets app_hooks().start_autoplay and chains after_frame to play `--autoplay SEED`.
void install_autoplayer();

} // namespace 平台
