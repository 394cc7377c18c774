#pragma once

#include <cstdint>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QTimer>

class QWindow;

namespace ayatile::app {

// Asks an X11 window manager how thick a frame it will put around a window that is not mapped yet, with the
// _NET_REQUEST_FRAME_EXTENTS message of the Extended Window Manager Hints. The manager answers by setting
// _NET_FRAME_EXTENTS on the window; the answer comes through the event loop, so nothing waits for a manager
// that is slow or gone.
class FrameExtentsRequest : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    explicit FrameExtentsRequest(QObject* parent = nullptr);
    ~FrameExtentsRequest() override;

    FrameExtentsRequest(const FrameExtentsRequest&) = delete;
    FrameExtentsRequest& operator=(const FrameExtentsRequest&) = delete;

    // Sends the request for the window. False when there is no one to ask: not an X11 display, no window
    // manager, or one that does not list the request among those it answers.
    bool send(const QWindow& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  signals:
    // The frame the manager gave, left, top, right and bottom, in the window's device-independent pixels;
    // emitted from the event loop, never from inside the native event being filtered.
    void answered(QMargins frame);

  private:
    void stopListening();

    std::uint32_t window_ = 0;
    std::uint32_t extentsAtom_ = 0;
    qreal pixelRatio_ = 1;
    bool listening_ = false;
    QMargins frame_;
    QTimer delivery_;
};

}  // namespace ayatile::app
