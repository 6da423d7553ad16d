// Where the host's modeless forms (the texture manager) appear: beside the host's main window
// the first time, where the person last left a form of the same title afterwards, and always
// whole on the screen they are on. A form is known by its title, not by what it edits: one
// texture manager is open at a time, and a person puts that tool where it suits the screen,
// whichever map it shows. The places last for the session: a new host main window forgets them.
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

// Moves `form` (a top-level child of `main`, not yet shown) to its place: where a form of its
// title was last closed in this session, else just right of `main`; in both cases kept on the
// screen that place is on.
void place_host_form(QWidget& form, const QWidget& main);
// Notes where `form` is now, for the next form of its title.
void remember_host_form_place(const QWidget& form);
// Forgets every place (a new session).
void forget_host_form_places();

}  // namespace dotnet::forms
