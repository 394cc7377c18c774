// The window as the player first sees it: where every control sits, what it says, how it looks, which
// control lies on top where controls overlap, and where Tab takes the focus.

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "tests/support/FormFixture.h"

using namespace ayatile::app;
using ayatile::app::testing::near;
using ayatile::app::testing::pixelAt;
using ayatile::app::testing::shownColour;
using ayatile::app::testing::ShownForm;

using ayatile::app::testing::captionOf;
using ayatile::app::testing::u16;

namespace {

// The whole caption Label6 must carry. It is compared character for character, so the ideographic
// spaces (U+3000) and the full-width digits count as much as the words.
const QString RulesBand =
    u16(u"\u3000アヤタイル四季\u3000（100問Ｘ四季）    Tirvel Ver 1.0 \u3000 "
        u"\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000ルール\u3000\u3000"
        u"９Ｘ９のワクに９種類の色が縦９列・横９列のおよび太線で囲まれた３Ｘ３の各ブロックに重複しないように"
        u"１色ずつ入ります。");

// The whole caption Label10 must carry. The adjacent literals join with nothing between them, so
// where the source breaks a line the caption has neither a space nor a line break.
const QString HelpPanel =
    u16(u"\u3000遊び方\u3000\u3000▲▼や乱数で問題番号を選び、お好みの季節を選択して問題をセットします。"
        u"ルールに従って答えを見つけたら\u3000使用する色（９色)"
        u"の中から答えの色をクリックし選択色の窓に表示されたのを"
        u"確認してから答えの場所をクリックします。その色が表示されれば正解です。間違っている時は音で知らせお"
        u"手つき"
        u"になります。お手つきを１０回するとやり直しです。問題ははじめは易しく番号に従い４段階で難しくなって"
        u"います。");

// Cell k lies in column k % 9 and row k / 9; these are the nine Left values, and the nine Top values, in px.
constexpr std::array<int, 9> CellPixels{24, 64, 104, 152, 192, 232, 280, 320, 360};

// The object name by which byName finds cell k; cell 10 is "Picture1(10)". The same text serves as
// a data tag and as the expected parent of the cell's chip.
QString nameOfCell(int k) {
    return QStringLiteral("Picture1(%1)").arg(k);
}

// Where every control of the window sits, what it says and what it lies in, as designed: stated here apart
// from the control table, one row per control.
struct ExpectedPlace {
    QString name;
    QString parent;
    QRect geometry;
    QString caption;
};

QList<ExpectedPlace> expectedPlaces() {
    QList<ExpectedPlace> places;
    const auto row = [&places](const QString& name, const QString& parent, QRect geometry,
                               const QString& caption) {
        places.append({name, parent, geometry, caption});
    };
    const QString form = QStringLiteral("Form1");
    row("Command1", form, {552, 88, 89, 41}, u16(u"問題セット"));
    row("Command2", form, {552, 128, 89, 41}, u16(u"解答を見る"));
    row("Command3", form, {528, 88, 25, 25}, u16(u"▲"));
    row("Command4", form, {528, 112, 25, 25}, u16(u"▼"));
    row("Command5", form, {424, 328, 105, 33}, u16(u"春"));
    row("Command6", form, {536, 328, 105, 33}, u16(u"夏"));
    row("Command7", form, {424, 360, 105, 33}, u16(u"秋"));
    row("Command8", form, {536, 360, 105, 33}, u16(u"冬"));
    row("Command9", form, {424, 136, 129, 33}, u16(u"乱数で問題を選ぶ"));
    row("Command10", form, {520, 576, 129, 25}, u16(u"遊び方\u3000閉じる"));
    row("Text1", form, {440, 96, 49, 28}, QStringLiteral("1"));
    row("Text2", form, {504, 176, 25, 25}, QString());
    row("Text3", form, {472, 264, 153, 33}, QStringLiteral("-1:-1:-1"));  // written by the load
    row("Label1", form, {416, 100, 113, 33}, u16(u"第\u3000\u3000\u3000\u3000問"));
    row("Label2", form, {48, 424, 217, 17}, u16(u"使用する四季の色（9色）"));
    row("Label3", form, {416, 208, 225, 49}, QString());
    row("Label4", form, {416, 184, 153, 25}, u16(u"お手つき回数\u3000\u3000\u3000\u3000回"));
    row("Label5", form, {328, 416, 65, 25}, u16(u"\u3000選択色"));
    row("Label6", form, {8, 608, 641, 65}, RulesBand);
    row("Label7", form, {416, 272, 57, 33}, u16(u"時間"));
    row("Label8", form, {8, 536, 401, 33}, u16(u"morvaneギャラリー\u3000パズルコーナー"));
    row("Label9", form, {416, 8, 225, 41}, u16(u"アヤタイル"));
    row("Label10", form, {416, 400, 241, 201}, HelpPanel);
    row("Label11", form, {8, 584, 233, 25}, QStringLiteral("https://morvane.example/    "));
    row("Label12", form, {416, 48, 225, 33}, u16(u"四\u3000季\u3000(100問）"));
    row("Label14", form, {440, 304, 185, 33}, u16(u"四季の選択"));
    row("Label15", form, {256, 584, 233, 17}, u16(u"メール\u3000info@morvane.example"));

    for (int k = 0; k < 81; ++k) {
        row(nameOfCell(k), form, {CellPixels.at(k % 9), CellPixels.at(k / 9), 41, 41}, {});
        // 8 px inside the cell's frame of a pixel.
        row(QStringLiteral("Picture3(%1)").arg(k), nameOfCell(k), {9, 9, 25, 25}, {});
    }
    for (int n = 0; n < 4; ++n) {
        row(QStringLiteral("Picture6(%1)").arg(n), form, {24, 16 + 128 * n, 377, 9}, {});
    }
    const std::array<int, 4> verticalLeft{144, 16, 272, 400};
    for (int n = 0; n < 4; ++n) {
        row(QStringLiteral("Picture5(%1)").arg(n), form, {verticalLeft.at(n), 16, 9, 393}, {});
    }
    for (int k = 0; k < 9; ++k) {
        row(QStringLiteral("Picture2(%1)").arg(k), form, {24 + 32 * k, 456, 25, 25}, {});
    }
    row("Picture2(9)", form, {336, 440, 57, 57}, {});
    return places;
}

// The round of Tab from the first cell and back to it, as designed; the chips take their turns only while
// they are shown.
QStringList expectedTabRound(bool chipsShown) {
    QStringList expected{"Picture1(0)", "Command1",    "Picture2(0)",
                         "Picture2(1)", "Picture2(2)", "Picture2(3)"};
    if (chipsShown) {
        expected << "Picture3(0)";
    }
    expected << "Command2"
             << "Command3"
             << "Command4"
             << "Text1"
             << "Text2"
             << "Text3";
    for (int k = 1; k <= 80; ++k) {
        expected << nameOfCell(k);
        if (chipsShown) {
            expected << QStringLiteral("Picture3(%1)").arg(k);
        }
    }
    for (int k = 4; k <= 9; ++k) {
        expected << QStringLiteral("Picture2(%1)").arg(k);
    }
    for (const char* name : {"Picture5(0)", "Picture5(1)", "Picture5(2)", "Picture5(3)", "Picture6(0)",
                             "Picture6(1)", "Picture6(2)", "Picture6(3)", "Command5", "Command6", "Command7",
                             "Command8", "Command9", "Command10", "Picture1(0)"}) {
        expected << QString::fromLatin1(name);
    }
    return expected;
}

}  // namespace

class Form1LayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownForm> shown_;

    // Looks a control up by object name at any depth, which is needed for the chips because they
    // are children of their cells. An unknown name ends the whole run through qFatal, so callers
    // use the result without checking it for null.
    QWidget* byName(const QString& name) const {
        auto* widget = shown_->form->findChild<QWidget*>(name);
        if (widget == nullptr) {
            qFatal("no control named %s", qPrintable(name));
        }
        return widget;
    }

  private slots:
    // Qt Test calls this once before the first test and runs none of them if it fails. Waiting for
    // the exposure matters because the later tests read the frame, the visibility and the topmost
    // control at a point.
    void initTestCase() {
        shown_ = std::make_unique<ShownForm>();
        QVERIFY(QTest::qWaitForWindowExposed(shown_->form.get()));
    }

    // Checks the title, the free resizing and the outer rectangle, and then that no control sticks
    // out of the client area at the designed size.
    void window() {
        Form1& form = *shown_->form;
        QCOMPARE(form.windowTitle(), u16(u"morvaneギャラリー\u3000アヤタイル四季100"));
        QVERIFY(form.isWindow());
        QVERIFY(!form.isMinimized() && !form.isMaximized());
        QCOMPARE(form.minimumSize(), QSize(0, 0));  // resizable both ways
        QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The platform here draws a thin frame, so the outer size can be met exactly.
        QCOMPARE(form.frameGeometry(), QRect(94, 101, 668, 696));
        // Direct children only: a geometry is relative to the parent, so a chip's 9, 9 is measured
        // in its cell and would mean nothing against the form's rectangle.
        for (const QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = child->geometry();
            QVERIFY2(form.rect().contains(g),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a client area of %6x%7")
                                    .arg(child->objectName())
                                    .arg(g.x())
                                    .arg(g.y())
                                    .arg(g.width())
                                    .arg(g.height())
                                    .arg(form.width())
                                    .arg(form.height())));
        }
    }

    void placeSizeAndCaption_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        for (const ExpectedPlace& place : expectedPlaces()) {
            QTest::newRow(qPrintable(place.name)) << place.parent << place.geometry << place.caption;
        }
    }

    // A control of the table with no expected place above would go unchecked: each one must have one, and
    // each expectation must be a control of the table.
    void everyControlHasAnExpectedPlace() {
        QStringList table;
        for (const ControlEntry& entry : Form1Layout) {
            table << QString::fromStdString(nameOf(entry.id));
        }
        QStringList expected;
        for (const ExpectedPlace& place : expectedPlaces()) {
            expected << place.name;
        }
        QStringList unexpected;
        for (const QString& name : table) {
            if (!expected.contains(name)) {
                unexpected << name;
            }
        }
        QVERIFY2(unexpected.isEmpty(),
                 qPrintable(QStringLiteral("no expected place and caption for ") + unexpected.join(u' ')));
        QCOMPARE(expected.size(), table.size());
    }

    void placeSizeAndCaption() {
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        const QWidget* widget = byName(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(captionOf(widget), caption);
        // isVisible is true only if the parents are visible as well. The chips have rows here too,
        // so this also fixes that the window opens with all of them shown.
        QVERIFY(widget->isVisible());
        QVERIFY(widget->isEnabled());
    }

    void textLayout_data() {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("Label1") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("Label2") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("Label3") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("Label6") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("Label10") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("Label12") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("Label15") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("Text1") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("Text3") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void textLayout() {
        QFETCH(Qt::Alignment, alignment);
        const QWidget* widget = byName(QString::fromLatin1(QTest::currentDataTag()));
        // The table mixes labels and text boxes, and the cast tells them apart. A row that is not
        // a QLabel has to name a QLineEdit, since the other branch uses its cast without a check.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            QCOMPARE(label->alignment(), alignment);
            QVERIFY(label->wordWrap());
            // A caption is shown as it is written, never read as markup.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        } else {
            QCOMPARE(qobject_cast<const QLineEdit*>(widget)->alignment(), alignment);
        }
    }

    // Short captions must be read whole on their one line in the font really used here; a wrap would push
    // the rest below the control's edge, out of sight. Label1 and Label4 are a little wider than their
    // labels at full width and are drawn condensed.
    void shortCaptionsFitOnOneLine_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Label1", "Label2", "Label4", "Label5", "Label7", "Label8", "Label9", "Label11", "Label12",
              "Label14", "Label15", "Command1", "Command2", "Command9", "Command10"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    // Measures with the widget's own font, so that any condensing set on that font is counted, and
    // the caption's leading, inner and trailing spaces add to the width. The limit is the full
    // width of the control, with nothing taken off for a frame or padding.
    void shortCaptionsFitOnOneLine() {
        QFETCH(QString, name);
        const QWidget* widget = byName(name);
        const QString caption = captionOf(widget);
        const int width = QFontMetrics(widget->font()).horizontalAdvance(caption);
        QVERIFY2(width <= widget->width(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px").arg(width).arg(widget->width())));
    }

    // Every control that takes the focus has a name to be read out; captions serve where they say enough.
    void everyFocusableControlHasAName() {
        // The search goes through all depths, so the chips inside the cells are checked as well as
        // the form's direct children.
        for (QWidget* widget : shown_->form->findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            const QString name =
                widget->accessibleName().isEmpty() ? captionOf(widget) : widget->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
        }
        QCOMPARE(byName("Command3")->accessibleName(), u16(u"▲ 次の問題番号"));
        QCOMPARE(byName("Text2")->accessibleName(), u16(u"お手つき回数"));
        QCOMPARE(byName("Picture3(10)")->accessibleName(), u16(u"2行2列の答え"));
        QCOMPARE(byName("Picture5(1)")->accessibleName(), u16(u"縦の太線 1"));
        QCOMPARE(byName("Picture6(3)")->accessibleName(), u16(u"横の太線 4"));
    }

    void fonts_data() {
        QTest::addColumn<int>("pixelSize");  // 0: the window's default font
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Command1") << 15 << false << false;
        QTest::newRow("Command3") << 0 << false << false;
        QTest::newRow("Command4") << 0 << false << false;
        QTest::newRow("Command5") << 24 << false << false;
        QTest::newRow("Text1") << 19 << false << false;
        QTest::newRow("Text3") << 24 << true << false;
        QTest::newRow("Label1") << 21 << false << false;
        QTest::newRow("Label3") << 15 << true << false;
        QTest::newRow("Label6") << 19 << true << false;
        QTest::newRow("Label9") << 24 << false << true;
        QTest::newRow("Label12") << 27 << false << false;
        QTest::newRow("Label14") << 16 << true << false;
    }

    void fonts() {
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const QWidget* widget = byName(QString::fromLatin1(QTest::currentDataTag()));
        // QFontInfo describes the font that was really matched, whereas the widget's QFont holds
        // only what was asked for. A missing face or size replaced by another would go unnoticed
        // in the QFont.
        const QFontInfo info(widget->font());
        // A Japanese Gothic must really be found here, not some face without the captions' characters.
        // Fontconfig names a face in the desktop's language where it can ("IPA Pゴシック" under ja_JP), so
        // each installed one is accepted by the name it goes by here as well.
        QStringList japaneseGothics{u16(u"ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                    QStringLiteral("Noto Sans CJK JP")};
        // The loop runs over a copy because its body appends to the list, which could move the
        // elements under the iterators.
        for (const QString& family : QStringList(japaneseGothics)) {
            if (QFontDatabase::hasFamily(family)) {
                japaneseGothics.append(QFontInfo(QFont(family)).family());
            }
        }
        QVERIFY2(japaneseGothics.contains(info.family()), qPrintable(info.family()));
        // For the controls without a font of their own, the family is compared with the form's but
        // the size with the application's, so a size set on the form itself would fail here.
        if (pixelSize == 0) {
            // No font of its own: the window's, the desktop's default size in the game's faces.
            QCOMPARE(info.family(), QFontInfo(shown_->form->font()).family());
            QCOMPARE(info.pixelSize(), QFontInfo(QApplication::font()).pixelSize());
        } else {
            QCOMPARE(info.pixelSize(), pixelSize);
        }
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.italic(), italic);
    }

    // Colours as painted: a point of the background and, for a coloured caption, some pixel of its text.
    void colours_data() {
        // An invalid QColor in either column means that the check is left out for that control;
        // QColor() in the first column skips the background.
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("fore");  // invalid: the default text colour
        const auto colour = [](ayatile::Colour c) { return shownColour(c); };
        QTest::newRow("Command1") << colour(0x00008080) << QColor();
        QTest::newRow("Command6") << colour(0x0000FF00) << QColor();
        QTest::newRow("Command7") << colour(0x000000FF) << QColor();
        QTest::newRow("Command8") << colour(0x00808080) << QColor();
        QTest::newRow("Label3") << colour(0x00FFC0C0) << QColor();
        QTest::newRow("Label6") << colour(0x00C0FFC0) << colour(0x00FF8080);
        QTest::newRow("Label8") << colour(0x00FFC0FF) << colour(0x00FFFF00);
        QTest::newRow("Label9") << colour(0x0080FFFF) << colour(0x000000FF);
        QTest::newRow("Label10") << QColor() << colour(0x00808000);
        QTest::newRow("Label11") << QColor() << colour(0x00008000);
        QTest::newRow("Label12") << colour(0x00FFFFC0) << colour(0x00FF00FF);
        QTest::newRow("Label15") << QColor() << colour(0x00008000);
        // Entries 0 to 8 are the palette boxes and entry 9 is the selected-colour window, which at
        // the start shows the same colour as the last box, Picture2(8).
        const std::array<ayatile::Colour, 10> spring{0x00C0E0FF, 0x0080FFFF, 0x0000FFFF, 0x00FFC0FF,
                                                     0x00FFFFC0, 0x00FFFF80, 0x00C0FFC0, 0x00FF00FF,
                                                     0x00FFC0C0, 0x00FFC0C0};
        for (int k = 0; k < 10; ++k) {
            QTest::newRow(qPrintable(QStringLiteral("Picture2(%1)").arg(k)))
                << colour(spring.at(k)) << QColor();
        }
    }

    void colours() {
        QFETCH(QColor, back);
        QFETCH(QColor, fore);
        QWidget* widget = byName(QString::fromLatin1(QTest::currentDataTag()));
        // The colours are read from a rendering of the control, not from its properties, so a
        // style or palette that paints over a colour set correctly is noticed.
        const QImage image = widget->grab().toImage();
        // The point depends on the kind of control: 4 px from the left edge at half height for a
        // button, the centre for a picture box, which has no caption, and the bottom right pixel
        // for a label. A flat background must match exactly.
        if (back.isValid()) {
            // Away from the caption and the frame.
            const QPoint background = qobject_cast<QPushButton*>(widget) != nullptr
                                          ? QPoint(4, image.height() / 2)
                                      : qobject_cast<PictureBox*>(widget) != nullptr
                                          ? image.rect().center()
                                          : QPoint(image.width() - 1, image.height() - 1);
            const QColor seen = image.pixelColor(background);
            QCOMPARE(seen, back);
        }
        if (fore.isValid()) {
            bool found = false;
            for (int y = 0; y < image.height() && !found; ++y) {
                for (int x = 0; x < image.width() && !found; ++x) {
                    // Smoothed text blends into the background at its edges, so few pixels need
                    // have the pure colour. One pixel close enough is taken as proof, and the
                    // search stops there.
                    found = near(image.pixelColor(x, y), fore, 8);
                }
            }
            QVERIFY2(found, "no text in the fore colour");
        }
    }

    // Until Command1 paints the board, cells, chips and block lines share one colour. One control
    // of each kind stands for the rest.
    void boardStartsInTheDefaultBoxColour() {
        const QColor boxDefault = QApplication::palette().color(QPalette::Button);
        for (const QString& name : {nameOfCell(0), QStringLiteral("Picture3(40)"),
                                    QStringLiteral("Picture5(1)"), QStringLiteral("Picture6(2)")}) {
            QWidget* widget = byName(name);
            // grab draws the children too, so the centre of Picture1(0) really shows its chip. The
            // cell's own colour is seen only by the rim check below.
            QCOMPARE(widget->grab().toImage().pixelColor(widget->rect().center()), boxDefault);
        }
        // Seen on the window itself: the middle of a cell (its chip) and its rim.
        QCOMPARE(pixelAt(*shown_->form, {44, 44}), boxDefault);
        // Cell 0 begins at x = 24 and its chip at 24 + 9 = 33, so x = 27 lies on the rim, past the
        // one-pixel frame.
        QCOMPARE(pixelAt(*shown_->form, {27, 44}), boxDefault);
    }

    // With the chips shown, each cell shows its own colour on 8 pixels (120 twips) between its frame and
    // its chip, on the left and at the top, and 6 on the right and at the bottom: the chip's place is
    // measured from the inside of the cell's frame. Seen along the middle row and column of the cell.
    void chipsSitInsideTheirCellsFrame_data() {
        // Two opposite corners, the middle cell and cell 13, which is row 1, column 4. Each row
        // opens a window of its own.
        QTest::addColumn<int>("cell");
        for (int k : {0, 13, 40, 80}) {
            QTest::addRow("Picture1(%d)", k) << k;
        }
    }

    void chipsSitInsideTheirCellsFrame() {
        QFETCH(int, cell);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        // The order counts. Setting a problem colours the cells but hides the chips, and Command2
        // then shows them again. The other way round, Command2 would hide the chips, which are
        // visible at the start, and Command1 would leave them hidden.
        shown.clickCentreOf(Command(1));
        shown.clickCentreOf(Command(2));
        QVERIFY(shown.widget(Picture3(cell))->isVisible());
        const QImage picture = shown.widget(Picture1(cell))->grab().toImage();
        const QColor own = shownColour(shown.box(Picture1(cell))->backColour());
        const int middle = picture.width() / 2;
        // The width must be 41 for the points below to be right: the middle is then 41 / 2 = 20
        // and the far edge is pixel 40.
        QCOMPARE(picture.width(), 41);
        // What the cell shows from each edge of its frame inwards: how many pixels of its own colour
        // follow the frame's pixel before the chip begins.
        const auto ownColourFrom = [&](QPoint edge, QPoint inwards) {
            if (picture.pixelColor(edge) == own) {
                return -1;  // no frame
            }
            int run = 0;
            for (QPoint p = edge + inwards; picture.rect().contains(p) && picture.pixelColor(p) == own;
                 p += inwards) {
                ++run;
            }
            return run;
        };
        // The frame is pixel 0 and the chip begins at 9, which leaves pixels 1 to 8. The chip's 25
        // pixels end at 33, so on the far side 34 to 39 remain before the frame at 40: six.
        QCOMPARE(ownColourFrom({0, middle}, {1, 0}), 8);
        QCOMPARE(ownColourFrom({middle, 0}, {0, 1}), 8);
        QCOMPARE(ownColourFrom({40, middle}, {-1, 0}), 6);
        QCOMPARE(ownColourFrom({middle, 40}, {0, -1}), 6);
    }

    // Where controls overlap, the one the stacking puts on top takes the point.
    void stacking_data() {
        // The points lie inside the rectangles of both controls, often on the single pixel line
        // they share, so shifting a control by one pixel can break a row even if the stacking is
        // unchanged.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Label15 over the help panel") << QPoint(420, 590) << QStringLiteral("Label15");
        QTest::newRow("Command10 over the help panel") << QPoint(600, 590) << QStringLiteral("Command10");
        QTest::newRow("help panel where nothing covers it") << QPoint(500, 500) << QStringLiteral("Label10");
        QTest::newRow("chip over the middle of its cell")
            << QPoint(212, 212) << QStringLiteral("Picture3(40)");
        // Cell 40 starts at x = 192 and its chip at 201, so 194 meets the cell alone.
        QTest::newRow("cell rim around its chip") << QPoint(194, 212) << QStringLiteral("Picture1(40)");
        // Picture5(0) covers x = 144 to 152. Its first column is also the last of the cells that
        // begin at 104, and its last column, used in the next row, is the first of the cells that
        // begin at 152.
        QTest::newRow("block line over the cell on its left")
            << QPoint(144, 30) << QStringLiteral("Picture5(0)");
        QTest::newRow("block line over the cell on its right")
            << QPoint(152, 30) << QStringLiteral("Picture5(0)");
        QTest::newRow("block line over the top row") << QPoint(30, 24) << QStringLiteral("Picture6(0)");
        // Both Picture5(0) and Picture6(1) cover 144 to 152 in their own direction, so 148 is the
        // centre of their crossing.
        QTest::newRow("horizontal line over vertical") << QPoint(148, 148) << QStringLiteral("Picture6(1)");
        // Cell 0 spans 24 to 64 and cell 1 starts at 64, so x = 64 is the one column they share.
        // Cells 0 and 9 share y = 64 in the same way.
        QTest::newRow("higher cell over its left neighbour")
            << QPoint(64, 30) << QStringLiteral("Picture1(1)");
        QTest::newRow("higher cell over the one above") << QPoint(30, 64) << QStringLiteral("Picture1(9)");
        QTest::newRow("Text1 over Label1") << QPoint(450, 105) << QStringLiteral("Text1");
        QTest::newRow("Command3 over Label1's edge") << QPoint(528, 110) << QStringLiteral("Command3");
        QTest::newRow("Text2 over Label4") << QPoint(510, 190) << QStringLiteral("Text2");
        QTest::newRow("Text3 over Label7's edge") << QPoint(472, 275) << QStringLiteral("Text3");
        QTest::newRow("Command5 over Label14") << QPoint(450, 330) << QStringLiteral("Command5");
        QTest::newRow("selected-colour window over Label5")
            << QPoint(340, 440) << QStringLiteral("Picture2(9)");
        // Command4 spans y = 112 to 136 and Command9 starts at 136. This row and those down to
        // Label14 test one shared pixel row each.
        QTest::newRow("Command9 over Command4") << QPoint(540, 136) << QStringLiteral("Command9");
        QTest::newRow("Command4 over Command3") << QPoint(540, 112) << QStringLiteral("Command4");
        QTest::newRow("Command2 over Command1") << QPoint(600, 128) << QStringLiteral("Command2");
        QTest::newRow("Command7 over Command5") << QPoint(430, 360) << QStringLiteral("Command7");
        QTest::newRow("Label11 over Label6") << QPoint(130, 608) << QStringLiteral("Label11");
        QTest::newRow("Label12 over Label9") << QPoint(430, 48) << QStringLiteral("Label12");
        QTest::newRow("Label4 over Label3") << QPoint(430, 208) << QStringLiteral("Label4");
        QTest::newRow("Label14 over Label7") << QPoint(450, 304) << QStringLiteral("Label14");
    }

    void stacking() {
        QFETCH(QPoint, point);
        QFETCH(QString, expected);
        // childAt goes down to the innermost visible widget, so over a chip it gives the chip and
        // not the cell that holds it.
        const QWidget* top = shown_->form->childAt(point);
        QVERIFY(top != nullptr);
        QCOMPARE(top->objectName(), expected);
    }

    // The whole round of Tab from the first cell and back to it, as the player would press it.
    void tabOrder_data() {
        QTest::addColumn<bool>("chipsShown");
        QTest::newRow("chips shown") << true;
        QTest::newRow("chips hidden") << false;
    }

    void tabOrder() {
        QFETCH(bool, chipsShown);
        ShownForm shown;
        QVERIFY(shown.waitUntilActive());
        QCOMPARE(QApplication::focusWidget(), shown.widget(Picture1(0)));
        if (!chipsShown) {
            shown.clickCentreOf(Command(2));
            QVERIFY(!shown.widget(Picture3(1))->isVisible());
            shown.widget(Picture1(0))->setFocus();
        }

        const QStringList expected = expectedTabRound(chipsShown);

        QStringList visited{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(shown.form->windowHandle(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // Every control that takes the focus has its turn in the designed round: one without would be passed
    // over by the round above unseen.
    void everyFocusableControlHasATabTurn() {
        const QStringList round = expectedTabRound(true);
        QStringList missing;
        for (const QWidget* widget : shown_->form->findChildren<QWidget*>()) {
            if (widget->focusPolicy() != Qt::NoFocus && !round.contains(widget->objectName())) {
                missing << widget->objectName();
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no turn of Tab for ") + missing.join(u' ')));
        QCOMPARE(QSet<QString>(round.begin(), round.end()).size(), round.size() - 1);  // once each, and back
    }

    // The focus on a picture box only decides where Tab goes next; no key does anything there.
    void pictureBoxesAnswerNoKeys() {
        ShownForm shown;
        QVERIFY(shown.waitUntilActive());
        shown.widget(Picture2(3))->setFocus();
        // A copy by value, taken after the focus is set, so that whatever the keys change in the
        // running game shows up against it.
        const ayatile::Game before = shown.form->game();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Right, Qt::Key_3}) {
            QTest::keyClick(shown.form->windowHandle(), key);
        }
        // The selected index is not among the controls, so it needs a check of its own beside the
        // comparison of all the controls.
        QCOMPARE(shown.form->game().SelectedPaletteIndex, before.SelectedPaletteIndex);
        QVERIFY(shown.form->game().controls == before.controls);
        QCOMPARE(QApplication::focusWidget(), shown.widget(Picture2(3)));
    }

    // Enlarging or shrinking the window lays nothing out again.
    void controlsStayAnchoredTopLeft_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("enlarged") << QSize(1000, 900);
        QTest::newRow("shrunk") << QSize(300, 200);
    }

    void controlsStayAnchoredTopLeft() {
        QFETCH(QSize, size);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.form->resize(size);
        // The window system may apply the new size later, so this keeps checking until it arrives
        // or the time runs out.
        QTRY_COMPARE(shown.form->size(), size);
        // These three lie far to the right or at the bottom. At 300 x 200 they are wholly outside
        // the window and must still keep their places.
        QCOMPARE(shown.widget(Label(6))->geometry(), QRect(8, 608, 641, 65));
        QCOMPARE(shown.widget(Command(10))->geometry(), QRect(520, 576, 129, 25));
        QCOMPARE(shown.widget(Picture1(80))->geometry(), QRect(360, 360, 41, 41));
    }
};

// Supplies main, with the QApplication that widgets need. The include after it is required because
// a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(Form1LayoutTest)
#include "Form1LayoutTest.moc"
