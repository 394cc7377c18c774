// Pasting into the problem number box: what the player pastes reaches the game whole, whatever came along
// with the number, and the set plays the number pasted.

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <array>

#include "tests/support/FormFixture.h"

using namespace ayatile::app;
using ayatile::Colour;
using ayatile::app::testing::captionOf;
using ayatile::app::testing::ShownForm;
using ayatile::app::testing::u16;

namespace {

QLineEdit* numberBox(const ShownForm& shown) {
    return qobject_cast<QLineEdit*>(shown.widget(Text(1)));
}

// Over what the box held, as the player pastes: the whole box selected, then the desktop's paste keys.
void pasteProblemNumber(const ShownForm& shown, const QString& text) {
    QApplication::clipboard()->setText(text);
    QLineEdit* box = numberBox(shown);
    box->setFocus();
    box->selectAll();
    QTest::keySequence(box, QKeySequence::Paste);
}

void typeProblemNumber(const ShownForm& shown, const QString& number) {
    QLineEdit* box = numberBox(shown);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, number);
}

std::array<Colour, 81> board(const ShownForm& shown) {
    std::array<Colour, 81> cells{};
    for (int k = 0; k < 81; ++k) {
        cells.at(static_cast<std::size_t>(k)) = shown.box(Picture1(k))->backColour();
    }
    return cells;
}

}  // namespace

class Form1PasteTest : public QObject {
    Q_OBJECT

  private slots:
    // Padding past the 32767 characters a line edit keeps by default, invisible characters and blanks both
    // sides of a full-width number: the box and the game keep every character, and the set plays the number.
    void longPaddedPasteIsReadWhole() {
        QString padding;
        for (int i = 0; i < 12000; ++i) {
            padding += u16(u"\u3000\u200b\u061c");
        }
        QVERIFY(padding.size() > 32767);
        const QString pasted = padding + u16(u"４２") + padding;

        ShownForm shown;
        QVERIFY(shown.waitUntilActive());
        pasteProblemNumber(shown, pasted);
        QCOMPARE(numberBox(shown)->text().size(), pasted.size());
        QCOMPARE(QString::fromStdString(shown.form->game().controls.Text1), pasted);
        shown.clickCentreOf(Command(1));

        ShownForm typed;
        QVERIFY(typed.waitUntilActive());
        typeProblemNumber(typed, QStringLiteral("42"));
        typed.clickCentreOf(Command(1));

        QCOMPARE(shown.beeps, 0);
        QCOMPARE(captionOf(shown.widget(Label(3))), captionOf(typed.widget(Label(3))));
        QVERIFY(board(shown) == board(typed));
        // The set leaves the pasted text as it was.
        QCOMPARE(numberBox(shown)->text(), pasted);
    }
};

QTEST_MAIN(Form1PasteTest)
#include "Form1PasteTest.moc"
