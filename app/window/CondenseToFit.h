#pragma once

#include <functional>

#include <QFont>

class QLabel;

namespace ayatile::app {

// A one-line caption a little wider than its label is drawn slightly condensed, so that it stays whole.
void condenseToFit(QLabel* label);

// `font` condensed just enough for `fits` to hold: its letters drawn narrower, by the least amount found,
// but never narrower than a reader still takes in at a glance. `font` itself where it fits already, and
// also where no condensing would make it fit: then the caption is cut off as it is.
QFont condensedToFit(const QFont& font, const std::function<bool(const QFont&)>& fits);

}  // namespace ayatile::app
