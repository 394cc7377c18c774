#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "app/desktop/WindowFitting.h"
#include "app/window/Layout.h"
#include "play/Game.h"
#include "play/Outcome.h"

namespace ayatile::app {

class PictureBox;

// The game's one window. It builds its controls by walking the control table, shows the game model, hands
// every event to the model's handler and then shows what the handler changed. The rules live in the model
// alone.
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

    // The widget of a control, none for a control the window does not have; chips are children of their
    // cells, everything else of the window.
    QWidget* control(ControlId id) const;
    PictureBox* pictureBox(ControlId id) const;

    const QTimer& timer1() const { return timer1_; }

    // Sounds one system beep; tests and benchmarks put a counter or nothing in its place.
    void setBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }

    // Brings the widgets and their accessible names up to date with the model: only what differs from what
    // was last shown is touched, and the beeps the model added are sounded. The first refresh shows every
    // control and owes no beeps from before.
    void refresh();

  private:
    struct Shown;

    void buildFromTable();
    QWidget* createControl(const ControlEntry& entry);
    void connectEvents();
    void connectControl(const ControlEntry& entry, QWidget* widget);
    void showControl(const ControlEntry& entry, QWidget* widget, const Controls* shown);
    void nameControls();
    void nameBoxes(const Shown* shown);
    void tell(const OutcomeMarks& before, bool beepShowsStatus);

    // One event: its handler runs on the model to the end, then the window tells a screen reader what came
    // of it and shows the outcome. The telling goes first: a set renames every cell, and a screen reader
    // that falls behind drops what it is told after such a flood. `beepShowsStatus`: see outcomeOf.
    template <typename Handler>
    void runHandler(Handler&& handler, bool beepShowsStatus = false) {
        const OutcomeMarks before = outcomeMarksOf(game_);
        std::forward<Handler>(handler)(game_);
        tell(before, beepShowsStatus);
        refresh();
    }

    Game game_;

    // What the widgets show now.
    struct Shown {
        Controls controls;
        std::array<bool, CellCount> given{};
        unsigned beeps = 0;
    };
    std::optional<Shown> shown_;  // none before the first refresh

    std::function<void()> beeper_;
    QTimer timer1_;

    // The widget of each row of Form1Layout, in the table's order.
    std::vector<QWidget*> widgets_;

    WindowFitting fitting_{*this};
};

}  // namespace ayatile::app
