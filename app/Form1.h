#pragma once

#include <array>
#include <functional>

#include <QTimer>
#include <QWidget>

#include "app/Layout.h"
#include "app/WindowFitting.h"
#include "play/Game.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ayatile::app {

class PictureBox;

// The game's one window. It builds its controls from the layout tables, shows the game model, hands every
// event to the model's handler and then shows what the handler changed. The rules live in the model alone.
class Form1 : public QWidget {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The window's load step, run once before the window is first shown.
    void load();

    Game& game() { return game_; }
    const Game& game() const { return game_; }

    // The widget of a control; chips are children of their cells, everything else of the window.
    QWidget* control(ControlId id) const;
    PictureBox* pictureBox(ControlId id) const;

    const QTimer& timer1() const { return timer1_; }

    // Sounds one system beep; tests and benchmarks put a counter or nothing in its place.
    void setBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }

    // Brings the widgets up to date with the model: only what differs from what was last shown is touched.
    void refresh();

  private:
    void buildFromTable();
    QWidget* createControl(const ControlEntry& entry);
    void connectEvents();
    void showModel(bool everything);
    void nameControls();
    void nameCell(std::size_t k);
    void namePaletteRow();

    // One event: its handler runs on the model to the end, then the window shows the outcome.
    template <typename Handler>
    void runHandler(Handler&& handler) {
        std::forward<Handler>(handler)(game_);
        refresh();
    }

    Game game_;

    // What the widgets show now.
    struct Shown {
        Controls controls;
        std::array<bool, CellCount> given{};
        unsigned beeps = 0;
    };
    Shown shown_;

    std::function<void()> beeper_;
    QTimer timer1_;

    std::array<PictureBox*, CellCount> cells_{};
    std::array<PictureBox*, CellCount> chips_{};
    std::array<PictureBox*, 10> paletteBoxes_{};
    std::array<PictureBox*, 4> verticalLines_{};    // Picture5
    std::array<PictureBox*, 4> horizontalLines_{};  // Picture6
    std::array<QPushButton*, 11> commands_{};       // Command1 to Command10 at their own numbers
    std::array<QLineEdit*, 4> texts_{};             // Text1 to Text3
    std::array<QLabel*, 16> labels_{};              // Label1 to Label15 (there is no Label13)

    WindowFitting fitting_{*this};
};

}  // namespace ayatile::app
