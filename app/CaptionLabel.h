#pragma once

#include <QLabel>

namespace ayatile::app {

// A label as the game lays its captions out: filled with its back colour, the caption from the top, wrapped
// within the width, cut off at the edges. Lines follow each other one em apart and sit on the baseline of
// the game's own face, whatever face draws them: a face with a taller line gap (Noto Sans CJK has half an
// em more) would otherwise push the last lines of a caption out of its label.
class CaptionLabel : public QLabel {
    Q_OBJECT

  public:
    explicit CaptionLabel(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ayatile::app
