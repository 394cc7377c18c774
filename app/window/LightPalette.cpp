#include "app/window/LightPalette.h"

#include <array>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ayatile::app {

namespace {

struct Rgba {
    int red, green, blue, alpha = 255;
};

struct RoleColours {
    QPalette::ColorRole role;
    Rgba active, inactive, disabled;
};

// Fusion's own light palette.
// clang-format off
constexpr std::array<RoleColours, QPalette::NColorRoles> LightColours{{
    //                          active                inactive              disabled
    {QPalette::WindowText,      {0, 0, 0},            {0, 0, 0},            {190, 190, 190}},
    {QPalette::Button,          {239, 239, 239},      {239, 239, 239},      {239, 239, 239}},
    {QPalette::Light,           {255, 255, 255},      {255, 255, 255},      {255, 255, 255}},
    {QPalette::Midlight,        {202, 202, 202},      {202, 202, 202},      {202, 202, 202}},
    {QPalette::Dark,            {159, 159, 159},      {159, 159, 159},      {190, 190, 190}},
    {QPalette::Mid,             {184, 184, 184},      {184, 184, 184},      {184, 184, 184}},
    {QPalette::Text,            {0, 0, 0},            {0, 0, 0},            {190, 190, 190}},
    {QPalette::BrightText,      {255, 255, 255},      {255, 255, 255},      {255, 255, 255}},
    {QPalette::ButtonText,      {0, 0, 0},            {0, 0, 0},            {190, 190, 190}},
    {QPalette::Base,            {255, 255, 255},      {255, 255, 255},      {239, 239, 239}},
    {QPalette::Window,          {239, 239, 239},      {239, 239, 239},      {239, 239, 239}},
    {QPalette::Shadow,          {118, 118, 118},      {118, 118, 118},      {177, 177, 177}},
    {QPalette::Highlight,       {48, 140, 198},       {48, 140, 198},       {145, 145, 145}},
    {QPalette::HighlightedText, {255, 255, 255},      {255, 255, 255},      {255, 255, 255}},
    {QPalette::Link,            {0, 0, 255},          {0, 0, 255},          {0, 0, 255}},
    {QPalette::LinkVisited,     {255, 0, 255},        {255, 0, 255},        {255, 0, 255}},
    {QPalette::AlternateBase,   {247, 247, 247},      {247, 247, 247},      {247, 247, 247}},
    {QPalette::NoRole,          {0, 0, 0},            {0, 0, 0},            {0, 0, 0}},
    {QPalette::ToolTipBase,     {255, 255, 220},      {255, 255, 220},      {255, 255, 220}},
    {QPalette::ToolTipText,     {0, 0, 0},            {0, 0, 0},            {0, 0, 0}},
    {QPalette::PlaceholderText, {0, 0, 0, 128},       {0, 0, 0, 128},       {0, 0, 0, 128}},
}};
// clang-format on

QColor colourOf(const Rgba& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

}  // namespace

QPalette lightPalette() {
    QPalette palette;
    for (const RoleColours& row : LightColours) {
        palette.setColor(QPalette::Active, row.role, colourOf(row.active));
        palette.setColor(QPalette::Inactive, row.role, colourOf(row.inactive));
        palette.setColor(QPalette::Disabled, row.role, colourOf(row.disabled));
    }
    return palette;
}

void useLightLook(QWidget& window) {
    // Fusion draws every frame and face from the palette alone.
    if (QApplication::style()->name() != QLatin1String("fusion")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    // After the style: a new style hands out the desktop's palettes for kinds of control again, and a new
    // application palette clears them.
    const QPalette light = lightPalette();
    QApplication::setPalette(light);
    window.setPalette(light);
}

}  // namespace ayatile::app
