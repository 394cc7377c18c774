#pragma once

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include "app/desktop/FrameExtentsRequest.h"

class QScreen;
class QWidget;

namespace ayatile::app {

// Gives a top-level window its designed outer rectangle, frame and title bar included, on whatever screen
// and window manager it opens: the frame is learnt before the window is mapped where the window manager
// tells it, so that the manager finds a window that already fits and has no reason to move it. The window is
// placed again, by the same rule, when its screen changes size.
class WindowFitting : public QObject {
    Q_OBJECT

  public:
    // The fitting watches the window's own events.
    explicit WindowFitting(QWidget& window);

    // Places and sizes the window before it is first shown, for the frame known so far; `designed` is its
    // outer rectangle in pixels, kept for every later fitting.
    void placeOnItsScreen(const QRect& designed);

    // How long the window waits for the window manager to tell its frame before it is mapped anyway.
    static constexpr int FrameAnswerMs = 300;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void shown();
    void moved();
    void resized();
    void holdUntilFramed();
    void mapWithFrame(const QMargins& frame);
    void fitOuterSize(const QMargins& frame);
    void followScreen(QScreen* screen);
    void placeOnChangedScreen();
    QMargins platformFrame() const;

    QWidget& window_;
    QRect designed_;
    FrameExtentsRequest request_;
    QTimer unanswered_;
    enum class Mapping { NotShown, Held, Mapped } mapping_ = Mapping::NotShown;

    // Until the player resizes the window, a change of frame is fitted again.
    QMargins fittedFrame_;
    QSize fittedSize_;
    bool playerResized_ = false;
    bool placeWhenFramed_ = false;

    QMetaObject::Connection screenResized_;
    QMetaObject::Connection screenAreaChanged_;
};

}  // namespace ayatile::app
