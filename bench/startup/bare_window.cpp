// The least a Qt Widgets program does to show its first frame: one window at the game's place and size
// with one label in the title banner's place and colour. bench/startup.sh times it beside the game, so
// the figures show how much of the game's start-up is Qt's own.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.move(94, 101);
    window.resize(668, 696);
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
