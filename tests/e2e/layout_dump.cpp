// Prints the window's control table and the season palettes as JSON, for the end-to-end harness to aim its
// clicks and judge its colours by: every control with its place and size in twips in the client area (a
// chip's also inside its cell), its kind, its table caption and the events that answer it, and each season
// in the game's order with its key, name, reading, button and nine colours as (R, G, B). The harness has no
// copy of its own.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/window/Layout.h"
#include "palette/SeasonPalettes.h"

namespace {

using namespace ayatile;
using namespace ayatile::app;

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string_view kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::TextBox:
            return "text box";
        case ControlKind::Label:
            return "label";
        case ControlKind::PictureBox:
            return "picture box";
    }
    return "";
}

std::string eventsOf(const ControlEntry& entry) {
    std::string events;
    const auto add = [&events](std::string_view name) {
        events += (events.empty() ? "" : ", ") + quoted(name);
    };
    const BoxEvents* boxes = entry.events.boxEvents();
    if (entry.events.buttonEvent() != nullptr) {
        add("click");
    }
    if (boxes != nullptr && boxes->mouseDown != nullptr) {
        add("mouseDown");
    }
    if (boxes != nullptr && boxes->click != nullptr) {
        add("click");
    }
    if (entry.events.textBox() != nullptr) {
        add("type");
    }
    return "[" + events + "]";
}

std::string rgbOf(Colour colour) {
    return "[" + std::to_string(redOf(colour)) + ", " + std::to_string(greenOf(colour)) + ", " +
           std::to_string(blueOf(colour)) + "]";
}

void printControl(const ControlEntry& entry, bool last) {
    int left = entry.left;
    int top = entry.top;
    std::string within;
    if (const auto parent = traitsOf(entry.id.array).within) {
        const ControlEntry& outer = Form1Layout.at(rowOf({*parent, entry.id.index}));
        left += outer.left;
        top += outer.top;
        within = ", \"within\": " + quoted(nameOf(outer.id)) + ", \"inset\": [" + std::to_string(entry.left) +
                 ", " + std::to_string(entry.top) + "]";
    }
    std::printf(
        "    {\"name\": %s, \"kind\": %s, \"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d, "
        "\"caption\": %s, \"events\": %s%s}%s\n",
        quoted(nameOf(entry.id)).c_str(), quoted(kindName(entry.kind())).c_str(), left, top, entry.width,
        entry.height, quoted(entry.caption).c_str(), eventsOf(entry).c_str(), within.c_str(),
        last ? "" : ",");
}

}  // namespace

int main() {
    std::printf("{\n  \"twips_per_pixel\": %d,\n  \"controls\": [\n", TwipsPerPixel);
    for (std::size_t row = 0; row < Form1Layout.size(); ++row) {
        printControl(Form1Layout[row], row + 1 == Form1Layout.size());
    }
    std::printf("  ],\n  \"seasons\": [\n");
    for (std::size_t s = 0; s < SeasonCount; ++s) {
        const SeasonFacts& season = Seasons[s];
        std::string colours;
        for (const Colour colour : season.palette) {
            colours += (colours.empty() ? "" : ", ") + rgbOf(colour);
        }
        std::printf("    {\"key\": %s, \"name\": %s, \"reading\": %s, \"button\": %s, \"colours\": [%s]}%s\n",
                    quoted(season.key).c_str(), quoted(season.name).c_str(), quoted(season.reading).c_str(),
                    quoted(nameOf(Command(season.button))).c_str(), colours.c_str(),
                    s + 1 == SeasonCount ? "" : ",");
    }
    std::printf("  ]\n}\n");
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
