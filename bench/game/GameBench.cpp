// The three things a game does all the time: set a problem, judge a click on a cell (with the scan for
// completion that follows every click), and tick the clock. Each is timed on the model alone and through
// the window, where the time includes painting whatever changed. The window runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include "app/window/Form1.h"
#include "app/window/PictureBox.h"
#include "play/Events.h"

namespace {

using ayatile::BlankColour;
using ayatile::Game;
using ayatile::app::Form1;

// A blank cell of problem 1 and the palette box that holds its answer.
struct Move {
    int cell = -1;
    int box = -1;
};

Move firstBlank(const Game& game) {
    const auto& c = game.controls;
    for (std::size_t k = 0; k < c.Picture1.size(); ++k) {
        if (c.Picture1[k].backColour != BlankColour) {
            continue;
        }
        for (std::size_t j = 0; j < 9; ++j) {
            if (c.Picture2[j].backColour == c.Picture3[k].backColour) {
                return {static_cast<int>(k), static_cast<int>(j)};
            }
        }
    }
    return {};
}

Game setGame() {
    Game game;
    ayatile::Form1_Load(game);
    ayatile::Command1_Click(game);
    return game;
}

// Paints what the last event left to paint, as the event loop does before it waits for the next event.
void paintPending() {
    QCoreApplication::processEvents();
}

void click(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

std::unique_ptr<Form1> shownForm() {
    auto form = std::make_unique<Form1>();
    form->setBeeper([] {});
    form->load();
    form->show();
    while (!form->windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    paintPending();
    return form;
}

// ---------------------------------------------------------------------------------------------------------

void SetProblem_Model(benchmark::State& state) {
    Game game = setGame();
    for (auto _ : state) {
        ayatile::Command1_Click(game);
        benchmark::DoNotOptimize(game.controls);
    }
}
BENCHMARK(SetProblem_Model);

// The whole board changes: every cell, chip and line is painted again.
void SetProblem_Window(benchmark::State& state) {
    auto form = shownForm();
    QWidget* button = form->control(ayatile::app::Command(1));
    for (auto _ : state) {
        state.PauseTiming();
        // Start from a board that differs everywhere, as a set after the answers were shown does.
        ayatile::Command2_Click(form->game());
        form->refresh();
        paintPending();
        state.ResumeTiming();
        click(button);
        paintPending();
    }
}
BENCHMARK(SetProblem_Window)->Unit(benchmark::kMicrosecond);

void SetProblem_WindowFullRepaint(benchmark::State& state) {
    auto form = shownForm();
    QWidget* button = form->control(ayatile::app::Command(1));
    for (auto _ : state) {
        click(button);
        form->repaint();
    }
}
BENCHMARK(SetProblem_WindowFullRepaint)->Unit(benchmark::kMicrosecond);

// A right placement on a blank cell, then the completion scan over all 81 cells.
void JudgedClick_Model(benchmark::State& state) {
    Game game = setGame();
    const Move move = firstBlank(game);
    ayatile::Picture2_MouseDown(game, move.box);
    ayatile::Picture2_Click(game, move.box);
    auto& cell = game.controls.Picture1.at(static_cast<std::size_t>(move.cell));
    for (auto _ : state) {
        cell.backColour = BlankColour;
        ayatile::Picture1_Click(game, move.cell);
        benchmark::DoNotOptimize(game.BlankCount);
    }
}
BENCHMARK(JudgedClick_Model);

void JudgedClick_Window(benchmark::State& state) {
    auto form = shownForm();
    click(form->control(ayatile::app::Command(1)));
    const Move move = firstBlank(form->game());
    click(form->control(ayatile::app::Picture2(move.box)));
    QWidget* cellWidget = form->control(ayatile::app::Picture1(move.cell));
    auto& cell = form->game().controls.Picture1.at(static_cast<std::size_t>(move.cell));
    paintPending();
    for (auto _ : state) {
        state.PauseTiming();
        cell.backColour = BlankColour;
        form->refresh();
        paintPending();
        state.ResumeTiming();
        click(cellWidget);
        paintPending();
    }
}
BENCHMARK(JudgedClick_Window)->Unit(benchmark::kMicrosecond);

void Tick_Model(benchmark::State& state) {
    Game game = setGame();
    for (auto _ : state) {
        if (game.ElapsedSeconds >= 30000) {
            game.ElapsedSeconds = 0;  // stay clear of the clock's limit
        }
        ayatile::Timer1_Timer(game);
        benchmark::DoNotOptimize(game.controls.Text3);
    }
}
BENCHMARK(Tick_Model);

// The tick as the event loop delivers it: a timer event to Timer1, then the time box painted.
void Tick_Window(benchmark::State& state) {
    auto form = shownForm();
    click(form->control(ayatile::app::Command(1)));
    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    paintPending();
    for (auto _ : state) {
        if (form->game().ElapsedSeconds >= 30000) {
            form->game().ElapsedSeconds = 0;
        }
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
        paintPending();
    }
}
BENCHMARK(Tick_Window)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
