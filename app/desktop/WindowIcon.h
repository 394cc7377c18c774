#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QWindow;

namespace ayatile::app {

// The window's icon, read from the one file that the game's icon name stands for, without looking through
// icon themes: once installed, the game's name in the hicolor theme (a link to the plain games icon); run
// from its build folder, the plain games icon itself. A theme lookup reads the index and the folders of
// every theme first, nearly a fifth of the whole start-up. Null where none of the files is there: the
// window manager then shows its generic program icon.
QIcon windowIcon();

// While it lives, gives the application `windowIcon()` once `window` has been shown for the first time
// and its first frame drawn: reading even one small picture first loads the toolkit's list of picture
// formats, and the first frame has no need of the icon. Window managers take an icon set on a shown window
// as well. The expose draws the frame as it is handled; the icon is set by an event posted from it, which
// comes after. Without a window the icon is set at once.
class WindowIconAfterFirstFrame : public QObject {
  public:
    explicit WindowIconAfterFirstFrame(QWindow* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace ayatile::app
