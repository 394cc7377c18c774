#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "play/EventTable.h"
#include "play/Events.h"

namespace ayatile::testing {

// A window just after start-up: created, loaded, no problem set.
class FreshGame : public ::testing::Test {
  protected:
    FreshGame() { Form1_Load(game); }

    Controls& c() { return game.controls; }

    // An ordinary press and release on palette box `box`.
    void pick(int box) {
        Picture2_MouseDown(game, box);
        Picture2_Click(game, box);
    }

    // A click on button Command<number>, answered as the window's event table wires it.
    void clickButton(int number) {
        for (const ButtonEvent& button : ButtonEvents) {
            if (button.control == Command(number)) {
                button.click(game);
                return;
            }
        }
        ADD_FAILURE() << "no button Command" << number << " answers a click";
    }

    void setProblem(int number) {
        game.controls.Text1 = std::to_string(number);
        Command1_Click(game);
    }

    Game game;
};

// Problem 1 set in spring, with its records at hand.
class GameInPlay : public FreshGame {
  protected:
    GameInPlay() {
        setProblem(1);
        givens = *game.Bank.GivenTable[1];
        answers = *game.Bank.AnswerTable[1];
    }

    std::size_t firstBlankCell() const {
        std::size_t k = 0;
        while (givens[k] != 0) {
            ++k;
        }
        return k;
    }

    // The first cell left blank by the givens whose answer is colour value `value` (1 to 9).
    std::size_t blankCellWithAnswer(std::int16_t value) const {
        for (std::size_t k = 0; k < CellCount; ++k) {
            if (givens[k] == 0 && answers[k] == value) {
                return k;
            }
        }
        ADD_FAILURE() << "problem 1 leaves no blank cell whose answer is " << value;
        return 0;
    }

    // The two moves of play. How a move is judged and counted is the subject of the judging tests alone;
    // every other test plays its moves through these, and asks the game for the counts it needs.

    // Picks the right colour for `cell` and clicks it.
    void placeRight(std::size_t cell) {
        pick(answers[cell] - 1);
        Picture1_Click(game, static_cast<int>(cell));
    }

    // A click that is a miss whatever colour is selected: on a cell the problem gives.
    void placeWrong() { Picture1_Click(game, static_cast<int>(firstGivenCell())); }

    void missTimes(int count) {
        for (int i = 0; i < count; ++i) {
            placeWrong();
        }
    }

    // Misses until the misses end the game, however many that takes.
    void loseTheGame() {
        for (int guard = 0; c().Timer1.running() && guard < 1000; ++guard) {
            placeWrong();
        }
        ASSERT_FALSE(c().Timer1.running()) << "misses never end the game";
    }

    std::size_t firstGivenCell() const {
        std::size_t k = 0;
        while (givens[k] == 0) {
            ++k;
        }
        return k;
    }

    Record givens{};
    Record answers{};
};

}  // namespace ayatile::testing
