#include <QApplication>

#include "app/FontconfigWarmUp.h"
#include "app/Form1.h"

int main(int argc, char* argv[]) {
    ayatile::app::FontconfigWarmUp fonts;
    QApplication application(argc, argv);
    fonts.wait();
    QApplication::setApplicationName(QStringLiteral("アヤタイル四季100"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));

    ayatile::app::Form1 form;
    form.load();
    form.show();
    return QApplication::exec();
}
