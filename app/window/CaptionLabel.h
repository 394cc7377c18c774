#pragma once

#include <memory>
#include <optional>

#include <QLabel>
#include <QRegion>
#include <QTextLayout>

namespace ayatile::app {

// A label as the game lays its captions out: filled with its back colour, the caption from the top, wrapped
// within the width, cut off at the edges. Lines follow each other one em apart and sit on the baseline of
// the game's own face, whatever face draws them: a face with a taller line gap (Noto Sans CJK has half an
// em more) would otherwise push the last lines of a caption out of its label. A face wider than the game's
// own would push them out too: there its letters are drawn just narrow enough for it to show whole again.
class CaptionLabel : public QLabel {
    Q_OBJECT

  public:
    explicit CaptionLabel(QWidget* parent);

    // The font the caption is drawn in: the label's own, condensed just enough where the caption would
    // otherwise run past the label's edges or under the controls that lie over it.
    QFont drawingFont() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRegion shownPart() const;

    // The drawing font as last found, with what it was found for, and the caption laid out in it: the
    // layout that showed it fits is the one drawn.
    struct Fitted {
        QString text;
        QFont font;
        QSize size;
        QRegion shown;
        QFont drawing;
        std::shared_ptr<const QTextLayout> layout;
    };
    const Fitted& fitted() const;
    mutable std::optional<Fitted> fitted_;
};

}  // namespace ayatile::app
