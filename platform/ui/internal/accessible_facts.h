#pragma once

// Inside platform/ui only: what every accessible window of the layer
// reports alike, and how the accessibility interface presses a control.

#include "platform/ui/internal/window_internals.h"

#include <QAccessible>

namespace platform::ui {

// The window's record when `object` is its widget or its frame; nullptr once
// the window is destroyed.
WindowRecord* record_of_accessible(const QObject* object);

// A control's text as the user reads it: "&Ja" is "Ja", "&&" one "&".
QString spoken_text(const std::string& ansi_text, bool has_mnemonic = true);

// Every state a window tells, gathered in one place: disabled, focusable,
// focused, invisible and active from the window system's own view, then what
// its role adds (a default or pressed button, a check, a modal dialog, a
// read-only, editable or password field, a list that selects more than one
// line). Only buttons, check boxes, radio buttons, fields and lists are
// focusable. Invalid once the window is destroyed.
QAccessible::State told_state(const QObject* object, QAccessible::Role role);

// A password field never tells its text, its length or its caret.
bool is_password_field(const WindowRecord& record);

// A press of the left button at `point` of `widget` (clicks 2: a double
// click), posted as display input so that it reaches the window through the
// message queue as a person's click does. False when the window takes no input.
bool queue_pointer_click(WindowHandle window, QWidget* widget, QPoint point, int clicks = 1);

// Tell assistive technology, when it listens, what changed on a window.
void tell_checked_changed(WindowHandle window);
void tell_text_changed(WindowHandle window);

// Drops what the accessibility interface learnt of a widget before it
// became a window's (Qt's own widgets describe themselves while being made).
void describe_afresh(QWidget* widget);

// Makes the layer's windows known to the accessibility interface; once per process.
void install_accessibility();

}
