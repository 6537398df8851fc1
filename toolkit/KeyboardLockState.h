#pragma once

#include <optional>

#include <QtGlobal>

class QKeyEvent;

// What the windowing system tells of Caps Lock. Qt reports Shift, Control, Alt and Meta, never
// the locks, so this reads the platform's own state:
//
// - X11: the X server's modifier state, asked at once (xcb_query_pointer on Qt's connection),
//   and the state mask each key event carries (QKeyEvent::nativeModifiers) for the moment
//   before that key.
// - Wayland: nothing can be asked; Qt's Wayland platform puts the keyboard's xkb modifiers
//   (depressed, latched and locked together) into each key event's native modifiers, again as
//   they were before that key.
//
// In both the Lock modifier is bit 1: X11's LockMask, and xkb's modifier index 1, as xkb numbers
// the eight real modifiers in X11's order. Elsewhere (offscreen, other platforms), and for key
// events that no platform delivered (no native scan code: synthesised ones), nothing is known.
class KeyboardLockState {
public:
    enum class Source { None, X11, Wayland };
    static constexpr quint32 lockMask = 1U << 1;

    // The running platform's source.
    static KeyboardLockState platform();
    explicit KeyboardLockState(Source source) : m_source(source) {}

    Source source() const { return m_source; }
    // Whether Caps Lock is on now; empty where nothing can be asked (all but X11).
    std::optional<bool> capsLockNow() const;
    // Whether Caps Lock is on after `event`; empty when the event tells nothing.
    std::optional<bool> capsLockAfter(const QKeyEvent& event) const;

private:
    Source m_source;
};
