#pragma once
#include <cstdint>
#include <utility>

namespace 平台 {

// Counters a cached pass compares to know whether anything it reads may have changed since it
// last ran (the UI layout and draw list; placements have their own stamp on Object).
struct ChangeStamp {
    // Objects created, destroyed, shown, hidden or moved in the hierarchy; components added or
    // switched on or off.
    static inline std::uint64_t structure = 1;
    // The look of a UI element: a rectangle's settings, a graphic, a canvas, a group or a layout.
    static inline std::uint64_t ui = 1;
};

inline void note_structure_change() {
    ++ChangeStamp::structure;
}

// Sets a UI field, counting a change only when the value differs (many screens write the same
// value every frame).
template <class T, class V> void set_ui_field(T& field, V&& value) {
    if (field == value) return;
    field = std::forward<V>(value);
    ++ChangeStamp::ui;
}

} // namespace 平台
