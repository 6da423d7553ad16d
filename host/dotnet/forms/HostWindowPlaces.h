// Where the host's modeless forms (the texture manager) appear: beside the host's main window
// the first time, where the screen has room for them, and afterwards where the person last left
// a form of the same title, at the size they left it; always whole on the screen they are on. A
// form is known by its title, not by what it edits: one texture manager is open at a time, and
// a person puts that tool where it suits the screen, whichever map it shows. The places last for
// the session: a new host main window forgets them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace dotnet::forms {

// The top-left corner, frame included, of a window of frame size `frame` that lies wholly in
// `area`, as near to `wanted` as it can be; a window larger than the area keeps its top-left
// corner inside it, so that its title bar can still be reached.
QPoint kept_within(const QRect& area, const QPoint& wanted, const QSize& frame);

// The top-left corner, frame included, of a window of frame size `frame` opened beside `owner`
// (the owner's frame geometry) in `area` (the available geometry of the owner's screen), `gap`
// pixels away from it: right of the owner where the area has room for it, else left of it, both
// with their top edges level as far as the area allows; else below it, left edges level. Where
// none of these has room, the window goes where it covers the least of the owner (ties: the
// right, then level with the owner's top), which may be flush against it without the gap. Always
// as kept_within keeps it: wholly in the area when it fits there.
QPoint place_beside(const QRect& area, const QRect& owner, const QSize& frame, int gap);

// Moves `tool` (a window not yet shown) beside `owner` on the owner's screen as place_beside
// places it, made no larger than that screen first.
void place_beside_owner(QWidget& tool, const QWidget& owner);

// Moves and sizes `form` (a top-level child of `main`, not yet shown) to its place: where a form
// of its title was last closed in this session, at the size it had, else beside `main`
// (place_beside); in both cases made no larger than the screen and kept wholly on it.
void place_host_form(QWidget& form, const QWidget& main);
// Notes where `form` is now and its size, for the next form of its title.
void remember_host_form_place(const QWidget& form);
// Forgets every place (a new session).
void forget_host_form_places();

}  // namespace dotnet::forms
