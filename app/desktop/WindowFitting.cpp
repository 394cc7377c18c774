#include "app/desktop/WindowFitting.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/desktop/WindowPlacement.h"

namespace ayatile::app {

namespace {

// Where the designed outer rectangle goes on the screen at its place, or on the primary one.
QPoint placeAtStart(const QRect& designed) {
    const QScreen* screen = QGuiApplication::screenAt(designed.topLeft());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? placeOnScreen(designed, screen->availableGeometry()) : designed.topLeft();
}

}  // namespace

WindowFitting::WindowFitting(QWidget& window) : window_(window), request_(this) {
    unanswered_.setSingleShot(true);
    unanswered_.setInterval(FrameAnswerMs);
    connect(&unanswered_, &QTimer::timeout, this, [this] { mapWithFrame(QMargins()); });
    connect(&request_, &FrameExtentsRequest::answered, this, &WindowFitting::mapWithFrame);
    window_.installEventFilter(this);
}

void WindowFitting::placeOnItsScreen(const QRect& designed) {
    designed_ = designed;
    window_.move(placeAtStart(designed_));
    fitOuterSize(platformFrame());
}

bool WindowFitting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::Show:
                shown();
                break;
            case QEvent::Move:
                moved();
                break;
            case QEvent::Resize:
                resized();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowFitting::shown() {
    if (mapping_ == Mapping::NotShown) {
        mapping_ = Mapping::Mapped;
        const QWindow* handle = window_.windowHandle();
        followScreen(handle->screen());
        connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
            followScreen(screen);
            // The screen the window was on has gone: it is placed on the one it was handed to. A window the
            // player drags to another screen stays where the player puts it.
            if (screen != nullptr && !screen->geometry().intersects(window_.frameGeometry())) {
                placeOnChangedScreen();
            }
        });
        holdUntilFramed();
    }
    if (mapping_ == Mapping::Mapped && !playerResized_) {
        fitOuterSize(platformFrame());
    }
}

void WindowFitting::holdUntilFramed() {
    if (!request_.send(*window_.windowHandle())) {
        return;
    }
    // The toolkit shows the window as usual but does not map it yet: mapped now, it would reach the window
    // manager with the whole designed size inside the frame, and the manager would move it to keep the
    // taller frame on the screen.
    mapping_ = Mapping::Held;
    window_.setAttribute(Qt::WA_DontShowOnScreen);
    unanswered_.start();
}

void WindowFitting::mapWithFrame(const QMargins& frame) {
    if (mapping_ != Mapping::Held) {
        return;
    }
    unanswered_.stop();
    if (!frame.isNull()) {
        // The client area goes inside the frame that the window manager will add, so that the frame's
        // corner lies at the window's place and the outer size is the designed one from the first frame.
        fittedFrame_ = frame;
        fittedSize_ = designed_.size().shrunkBy(frame);
        window_.setGeometry(QRect(placeAtStart(designed_) + QPoint(frame.left(), frame.top()), fittedSize_));
    }
    // With no answer the window is mapped as placed, and fitted and placed again once the frame is known
    // after all: a window manager that answers late may meanwhile have put the window where it liked.
    placeWhenFramed_ = frame.isNull();
    window_.setAttribute(Qt::WA_DontShowOnScreen, false);
    window_.windowHandle()->setVisible(true);
    mapping_ = Mapping::Mapped;
}

void WindowFitting::moved() {
    // The window manager may add its frame, or change it, only after the window is mapped.
    if (mapping_ != Mapping::Mapped || playerResized_ || !window_.isVisible() ||
        platformFrame() == fittedFrame_) {
        return;
    }
    fitOuterSize(platformFrame());
    if (placeWhenFramed_ && !fittedFrame_.isNull()) {
        placeWhenFramed_ = false;
        window_.move(placeAtStart(designed_));
    }
}

void WindowFitting::resized() {
    if (mapping_ == Mapping::Mapped && window_.isVisible() && window_.size() != fittedSize_) {
        playerResized_ = true;
    }
}

void WindowFitting::fitOuterSize(const QMargins& frame) {
    // The outer size includes the frame, whatever the window manager makes of it: under a thick frame the
    // controls at the right and bottom are cut off, as when the player makes the window smaller.
    fittedFrame_ = frame;
    fittedSize_ = designed_.size().shrunkBy(frame);
    window_.resize(fittedSize_);
}

void WindowFitting::followScreen(QScreen* screen) {
    disconnect(screenResized_);
    disconnect(screenAreaChanged_);
    if (screen == nullptr) {
        return;
    }
    screenResized_ = connect(screen, &QScreen::geometryChanged, this, &WindowFitting::placeOnChangedScreen);
    screenAreaChanged_ =
        connect(screen, &QScreen::availableGeometryChanged, this, &WindowFitting::placeOnChangedScreen);
}

void WindowFitting::placeOnChangedScreen() {
    // A maximised or full-screen window is the window manager's to fit; a held one is placed when mapped.
    const QScreen* screen = window_.windowHandle() != nullptr ? window_.windowHandle()->screen() : nullptr;
    if (mapping_ != Mapping::Mapped || screen == nullptr || window_.windowState() != Qt::WindowNoState) {
        return;
    }
    // From where the window is now, so that a place the player chose is kept when it still fits.
    const QRect frame = window_.frameGeometry();
    const QPoint place = placeOnScreen(frame, screen->availableGeometry());
    if (place != frame.topLeft()) {
        window_.move(place);
    }
}

QMargins WindowFitting::platformFrame() const {
    return window_.windowHandle() != nullptr ? window_.windowHandle()->frameMargins() : QMargins();
}

}  // namespace ayatile::app
