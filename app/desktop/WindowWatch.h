#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace ayatile::app {

// Ends the program when the window goes in a way the toolkit does not report as a close: another X client
// destroying it (as `xdotool windowclose` does) leaves the toolkit with a window that is gone and a program
// that would run on with nothing on the screen.
class WindowWatch : public QAbstractNativeEventFilter {
  public:
    explicit WindowWatch(const QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    const QWidget& window_;
};

}  // namespace ayatile::app
