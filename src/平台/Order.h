#pragma once

// The engine's execution order in one place. docs/ARCHITECTURE.md shows the same table together with
// the game's hook priorities (src/执行顺序.h).
namespace 平台 {

// A module's place inside every frame step (Engine::run_frame): each step calls the modules that
// take part in it in ascending place, modules of one place in the order they were added. The place
// is given when the module is added, so it does not depend on which accessor ran first.
enum class ModuleOrder : int {
    // poll_input: starts the frame's key and pointer state and applies what is queued;
    // dispatch_ui: applies what the window queued since and updates the axes, before the UI reads them.
    Input = 100,
    // dispatch_ui: clicks, drags and sliders; present: lays the canvases out before the window draws.
    Ui = 200,
    // poll_input: the mixer follows the real frame time.
    Audio = 300,
    // poll_input: SDL events go to Input's queue, applied in dispatch_ui; present: draws and swaps.
    Window = 400,
    // physics_step: every fixed step, trigger events inside it.
    Physics = 500,
    // step_navigation: crowd agents; scene_unloaded: the mesh goes with the old scene.
    Navigation = 600,
    // step_animation: controllers and their events.
    Animation = 700,
    // poll_input: the initialisation answers that have come due.
    Advertising = 800,
    // Tools and tests that watch the engine's modules: after every one of them.
    Last = 10000,
};

// Start, frame and after-frame hooks run by Component::execution_priority(), lower first, ties by
// creation order. A component that does not ask for a place runs here.
inline constexpr int kDefaultHookPriority = 0;

} // namespace 平台
