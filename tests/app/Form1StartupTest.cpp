// What the program sets up around the window at start-up: the toolkit's own texts in the window, which are
// Japanese like every caption, under every locale.

#include <memory>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "app/desktop/Translation.h"
#include "tests/support/FormFixture.h"

using namespace ayatile::app;
using ayatile::app::testing::ShownForm;
using ayatile::app::testing::u16;

namespace {

// The items of a text box's context menu as the player reads them, without the shortcut the toolkit writes
// after a tab; separators left out.
QStringList contextMenuItems(QLineEdit* box) {
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            items << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return items;
}

}  // namespace

class Form1StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        if (translator_ != nullptr) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
            translator_ = nullptr;
        }
    }

    // Each text box's context menu, with the toolkit's translation from where it is installed, and from a
    // folder without it, where the menu keeps the toolkit's English and nothing else fails.
    void textBoxMenus_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("translation installed")
            << true << QStringList{u16(u"元に戻す(&U)"), u16(u"やり直す(&R)"), u16(u"切り取り(&T)"),
                                   u16(u"コピー(&C)"),   u16(u"貼り付け(&P)"), u16(u"削除"),
                                   u16(u"すべてを選択")};
        QTest::newRow("translation missing")
            << false
            << QStringList{QStringLiteral("&Undo"),     QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                           QStringLiteral("&Copy"),     QStringLiteral("&Paste"), QStringLiteral("Delete"),
                           QStringLiteral("Select All")};
    }

    void textBoxMenus() {
        QFETCH(bool, installed);
        QFETCH(QStringList, items);
        const QTemporaryDir empty;
        QVERIFY(empty.isValid());
        if (installed) {
            // Installed is what the game needs: a machine without it cannot check the menu.
            QVERIFY2(QFile::exists(toolkitTranslationsPath() + QStringLiteral("/qtbase_ja.qm")),
                     qPrintable(QStringLiteral("no qtbase_ja.qm in %1: install qt6-translations-l10n")
                                    .arg(toolkitTranslationsPath())));
        }
        translator_ = installed ? loadToolkitTranslation() : loadToolkitTranslation(empty.path());
        QCOMPARE(translator_ != nullptr, installed);

        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        for (int n = 1; n <= 3; ++n) {
            auto* box = qobject_cast<QLineEdit*>(shown.widget(Text(n)));
            QVERIFY(box != nullptr);
            QCOMPARE(contextMenuItems(box), items);
        }
    }

  private:  // NOLINT(readability-redundant-access-specifiers): ends the slots for moc
    QTranslator* translator_ = nullptr;
};

QTEST_MAIN(Form1StartupTest)
#include "Form1StartupTest.moc"
