#include <QApplication>

#include "app/Form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("アヤタイル四季100"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));

    ayatile::app::Form1 form;
    form.load();
    form.show();
    return QApplication::exec();
}
