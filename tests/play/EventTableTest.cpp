#include <gtest/gtest.h>

#include <string>

#include "play/EventTable.h"

namespace ayatile {
namespace {

// A picture box event the window wires must have a number, or the fuzzers and the checks would never play
// it; a number without a handler would name an event nobody answers.
TEST(EventTable, EachPictureBoxEventHasANumberExactlyWhenItIsAnswered) {
    for (const BoxEvents& boxes : PictureBoxEvents) {
        const std::string array(arrayNameOf(boxes.control));
        EXPECT_EQ(boxes.mouseDown != nullptr, boxes.mouseDownId != NoEvent) << array << " MouseDown";
        EXPECT_EQ(boxes.click != nullptr, boxes.clickId != NoEvent) << array << " Click";
    }
}

// The stored fuzz inputs name events by these numbers: a number that moved would make every stored input
// play other events than it was kept for.
TEST(EventTable, EventsKeepTheNumbersStoredInputsUse) {
    for (int button = 1; button <= 10; ++button) {
        bool found = false;
        for (const ButtonEvent& e : ButtonEvents) {
            if (e.control == Command(button)) {
                found = true;
                EXPECT_EQ(e.id(), button);
            }
        }
        EXPECT_TRUE(found) << "Command" << button;
    }
    const auto boxes = [](ControlArray array) -> const BoxEvents& {
        for (const BoxEvents& e : PictureBoxEvents) {
            if (e.control == array) {
                return e;
            }
        }
        ADD_FAILURE() << arrayNameOf(array) << " answers no event";
        return PictureBoxEvents.front();
    };
    EXPECT_EQ(boxes(ControlArray::Picture1).clickId, 32);
    EXPECT_EQ(boxes(ControlArray::Picture2).mouseDownId, 33);
    EXPECT_EQ(boxes(ControlArray::Picture2).clickId, 34);
    ASSERT_EQ(TextBoxFields.size(), 3U);
    EXPECT_EQ(TextBoxFields[0].control, Text(1));
    EXPECT_EQ(TextBoxFields[0].id, 35);
    EXPECT_EQ(TextBoxFields[1].control, Text(2));
    EXPECT_EQ(TextBoxFields[1].id, 36);
    EXPECT_EQ(TextBoxFields[2].control, Text(3));
    EXPECT_EQ(TextBoxFields[2].id, 37);
}

}  // namespace
}  // namespace ayatile
