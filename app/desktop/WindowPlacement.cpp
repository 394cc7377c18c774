#include "app/desktop/WindowPlacement.h"

#include <algorithm>

namespace ayatile::app {

QPoint placeOnScreen(const QRect& designedFrame, const QRect& available) {
    const auto along = [](int designed, int size, int first, int extent) {
        const int last = first + extent - size;  // the furthest place where the whole frame still fits
        return std::max(first, std::min(designed, last));
    };
    return {along(designedFrame.x(), designedFrame.width(), available.x(), available.width()),
            along(designedFrame.y(), designedFrame.height(), available.y(), available.height())};
}

}  // namespace ayatile::app
