// The least a Qt Widgets program does to show its first frame: one window at the game's place and size
// with one label in the title banner's place and colour. bench/startup.sh times it beside the game, so
// the figures show how much of the game's start-up is Qt's own.
//
//   bare_window           the window with the label
//   bare_window --plain   the window alone, with no text: a Qt window with nothing of the game's
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.move(94, 101);
    window.resize(668, 696);
    if (plain) {
        window.show();
        return QApplication::exec();
    }
    auto* banner = new QLabel(QStringLiteral("アヤタイル"), &window);
    banner->setGeometry(416, 8, 225, 41);
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 128));
    banner->setPalette(palette);
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic")});
    font.setPixelSize(24);
    banner->setFont(font);
    window.show();
    return QApplication::exec();
}
