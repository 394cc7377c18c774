// How the window looks on a given machine: every text it can show is drawn in a Japanese Gothic face that
// has a glyph for every character (no boxes of missing glyphs); every line of every caption lies whole
// inside its control, whichever Japanese Gothic is installed, and the help panel shows all of its text;
// the lines of a caption stand on the game's own baseline; the window is the same pixel for pixel in every
// locale, in every style and under a dark desktop scheme; and at a scale factor of 2 the window is twice
// the size, with every control in the same relative place, drawn afresh at the finer resolution rather
// than blown up from a bitmap.
//
// The machine is described by the environment the tests run in (see CMakeLists.txt): the locale, and
// through FONTCONFIG_FILE which font folders there are. AYATILE_LOOK_FACES says which faces that should
// leave (ipa, noto or none), and the test checks the font list agrees before it trusts anything else.

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <qdrawutil.h>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QRegion>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QWindow>
#include <QtMath>

#include "app/desktop/FontconfigAnswers.h"
#include "app/window/CaptionLabel.h"
#include "app/window/Form1.h"
#include "app/window/Layout.h"
#include "app/window/LightPalette.h"
#include "app/window/PictureBox.h"
#include "tests/support/FormFixture.h"

using namespace ayatile::app;

using ayatile::app::testing::captionOf;
using ayatile::app::testing::u16;

namespace {

// Proportional Japanese Gothic faces: the game's own and those that stand in for it on Debian.
// Each goes by its Latin name or, where the locale is Japanese, by its Japanese one.
const QStringList JapaneseGothics{u16(u"ＭＳ Ｐゴシック"),           QStringLiteral("MS PGothic"),
                                  QStringLiteral("IPAPGothic"),      u16(u"IPA Pゴシック"),
                                  QStringLiteral("IPAexGothic"),     u16(u"IPAexゴシック"),
                                  QStringLiteral("Noto Sans CJK JP")};

// The texts a control shows at some time besides its caption at start-up.
QStringList laterTextsOf(ControlId id) {
    if (id == Label(3)) {
        return {u16(u"お手つきは１０回までです。"), u16(u"お手つきを１０回したのでやり直しです。"),
                u16(u"正解です。時間は 0: 3: 25でした。"), u16(u"問題番号は１から１００までです。")};
    }
    if (id == Command(10)) {
        return {u16(u"遊び方"), u16(u"遊び方 閉じる")};
    }
    if (id == Text(1)) {
        return {QStringLiteral("100"), QStringLiteral("0.5"), QStringLiteral("-4"), u16(u"１２")};
    }
    if (id == Text(2)) {
        return {QStringLiteral("10")};
    }
    if (id == Text(3)) {
        return {QStringLiteral(" 9: 6: 7"), QStringLiteral(" 0: 59: 59")};
    }
    return {};
}

// A face told apart by its own tables of names and of checksum and dates, not by the one name the toolkit
// reports: the font list may give a face its Japanese name where a run of glyphs gives its Latin one.
QByteArray identityOf(const QRawFont& face) {
    return face.fontTable("name") + face.fontTable("head");
}

// The faces the text engine really draws `text` in, fallback faces included.
QList<QRawFont> facesOf(const QString& text, const QFont& font, QList<quint32>* glyphs = nullptr) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QList<QRawFont> faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        if (std::none_of(faces.begin(), faces.end(),
                         [&](const QRawFont& f) { return identityOf(f) == identityOf(face); })) {
            faces << face;
        }
        if (glyphs != nullptr) {
            *glyphs += run.glyphIndexes();
        }
    }
    return faces;
}

QStringList namesOf(const QList<QRawFont>& faces) {
    QStringList names;
    for (const QRawFont& face : faces) {
        names << face.familyName();
    }
    return names;
}

// Characters of `text` drawn as glyph 0, the box of a missing glyph, or not drawn at all.
QString drawnAsBoxes(const QString& text, const QFont& font) {
    QString boxes;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QList<quint32> glyphs;
        facesOf(one, font, &glyphs);
        const bool blank = QChar::isSpace(c);
        if (glyphs.contains(0U) || (glyphs.isEmpty() && !blank)) {
            boxes += one;
        }
    }
    return boxes;
}

// Characters of `text` that the first face `font` resolves to has no glyph for, fallback faces aside.
QString uncoveredByPrimaryFace(const QString& text, const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        if (!raw.supportsCharacter(c)) {
            missing += QString::fromUcs4(&c, 1);
        }
    }
    return missing;
}

double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// 2 x 2 blocks of `image` (device pixels) that are not one flat colour: detail finer than a logical pixel.
int finerThanLogicalPixels(const QImage& image) {
    int blocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) {
                ++blocks;
            }
        }
    }
    return blocks;
}

// Steps between neighbouring pixels in a row of more than half the full range of grey: hard edges.
int hardEdges(const QImage& image) {
    int edges = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            if (std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y))) > 128) {
                ++edges;
            }
        }
    }
    return edges;
}

// Sets the caption of a button or label, or the text of a text box.
void setCaptionOf(QWidget* widget, const QString& text) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(text);
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        box->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

QImage pictureOf(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a control draws the strokes of a text: the pixels in which its picture with the text differs from
// its picture with none, so that frames, faces and backgrounds drop out. Device pixels; the control is
// drawn alone, so whatever lies above it on the window makes no difference.
class Ink {
  public:
    Ink(QWidget* widget, const QString& text) : Ink(widget, text, blankPictureOf(widget)) {}

    // Against a picture of the same control with no text, taken once for many texts.
    Ink(QWidget* widget, const QString& text, const QImage& blank) {
        setCaptionOf(widget, text);
        const QImage drawn = pictureOf(widget);
        size_ = drawn.size();
        on_.resize(static_cast<std::size_t>(size_.width()) * static_cast<std::size_t>(size_.height()));
        for (int y = 0; y < size_.height(); ++y) {
            for (int x = 0; x < size_.width(); ++x) {
                on_[index(x, y)] = blank.pixel(x, y) != drawn.pixel(x, y);
            }
        }
    }

    static QImage blankPictureOf(QWidget* widget) {
        setCaptionOf(widget, QString());
        return pictureOf(widget);
    }

    QSize size() const { return size_; }
    // Outside the picture there is no ink.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < size_.width() && y < size_.height() && on_[index(x, y)];
    }

    int countIn(const QRect& area) const {
        const QRect within = area.intersected(QRect(QPoint(0, 0), size_));
        int count = 0;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x) {
                count += at(x, y) ? 1 : 0;
            }
        }
        return count;
    }

    // Rows holding ink in `area`, for a message.
    int rowsIn(const QRect& area) const {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            rows += countIn(QRect(area.left(), y, area.width(), 1)) > 0 ? 1 : 0;
        }
        return rows;
    }

    int columnsIn(const QRect& area) const {
        int columns = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            columns += countIn(QRect(x, area.top(), 1, area.height())) > 0 ? 1 : 0;
        }
        return columns;
    }

    // Pixels of `area` (in this picture) whose ink differs from `other`'s at `offset` further on.
    int differencesFrom(const Ink& other, const QRect& area, QPoint offset) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += at(x, y) != other.at(x + offset.x(), y + offset.y()) ? 1 : 0;
            }
        }
        return count;
    }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width()) +
               static_cast<std::size_t>(x);
    }

    QSize size_;
    std::vector<bool> on_;
};

// The control drawn as placed and drawn again grown by `room`, with `text` in both.
struct PlacedAndGrown {
    Ink placed;
    Ink grown;
    QRect own;      // where the placed control lies in the grown picture
    int pixel = 1;  // device pixels to a pixel of the window
};

// The control with nothing stacked above it while `draw` runs, then back in its place among its siblings.
template <typename Draw>
auto drawnAlone(QWidget* widget, Draw&& draw) {
    QWidget* justAbove = nullptr;
    const QObjectList& siblings = widget->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size() && justAbove == nullptr; ++i) {
        justAbove = qobject_cast<QWidget*>(siblings[i]);
    }
    widget->raise();
    auto drawn = std::forward<Draw>(draw)();
    if (justAbove != nullptr) {
        widget->stackUnder(justAbove);
    }
    return drawn;
}

PlacedAndGrown drawPlacedAndGrown(QWidget* widget, const QString& text, const QMargins& room) {
    const QString before = captionOf(widget);
    const QRect placed = widget->geometry();
    Ink inPlace(widget, text);
    // Alone: a label fits its caption around the controls over it, and grown it would reach some that do
    // not lie over it as placed.
    widget->setGeometry(placed.marginsAdded(room));
    Ink withRoom = drawnAlone(widget, [&] { return Ink(widget, text); });
    widget->setGeometry(placed);
    setCaptionOf(widget, before);
    const qreal ratio = widget->devicePixelRatioF();
    const QPoint corner(qRound(room.left() * ratio), qRound(room.top() * ratio));
    const QRect own(corner, inPlace.size());
    return {std::move(inPlace), std::move(withRoom), own, qCeil(ratio)};
}

// Whether the placed control shows all the ink of the grown one, where the grown one has it or a pixel off
// either way: a control that centres its text may round the centre the other way once it is larger.
bool sameInkNearby(const PlacedAndGrown& drawn) {
    const QRect all(QPoint(0, 0), drawn.placed.size());
    if (drawn.placed.countIn(all) != drawn.grown.countIn(QRect(QPoint(0, 0), drawn.grown.size()))) {
        return false;
    }
    for (int dy = -drawn.pixel; dy <= drawn.pixel; ++dy) {
        for (int dx = -drawn.pixel; dx <= drawn.pixel; ++dx) {
            if (drawn.placed.differencesFrom(drawn.grown, all, drawn.own.topLeft() + QPoint(dx, dy)) == 0) {
                return true;
            }
        }
    }
    return false;
}

// How `text` in `widget` is cut off at the control's own edges; empty when every line lies whole inside
// it. The control is drawn as placed and again grown by `room` on the sides the text could spill over: a
// line is whole when the grown control shows no ink beyond the original edges and the same ink within
// them. Text that wraps differently or moves once it has room did not fit as placed.
QString whatIsCut(QWidget* widget, const QString& text, const QMargins& room) {
    const PlacedAndGrown drawn = drawPlacedAndGrown(widget, text, room);
    const Ink& grown = drawn.grown;
    const QRect& own = drawn.own;
    const int fullWidth = grown.size().width();
    const int fullHeight = grown.size().height();
    QStringList cuts;
    const QRect above(0, 0, fullWidth, own.top());
    const QRect below(0, own.bottom() + 1, fullWidth, fullHeight - own.bottom() - 1);
    const QRect left(0, own.top(), own.left(), own.height());
    const QRect right(own.right() + 1, own.top(), fullWidth - own.right() - 1, own.height());
    if (grown.countIn(above) > 0) {
        cuts << QStringLiteral("%1 rows of ink above the top edge").arg(grown.rowsIn(above));
    }
    if (grown.countIn(below) > 0) {
        cuts << QStringLiteral("%1 rows of ink below the bottom edge").arg(grown.rowsIn(below));
    }
    if (grown.countIn(left) > 0) {
        cuts << QStringLiteral("%1 columns of ink beyond the left edge").arg(grown.columnsIn(left));
    }
    if (grown.countIn(right) > 0) {
        cuts << QStringLiteral("%1 columns of ink beyond the right edge").arg(grown.columnsIn(right));
    }
    if (cuts.isEmpty() && !sameInkNearby(drawn)) {
        cuts << QStringLiteral("the text lies otherwise once the control has room (%1 pixels differ)")
                    .arg(drawn.placed.differencesFrom(grown, QRect(QPoint(0, 0), drawn.placed.size()),
                                                      own.topLeft()));
    }
    return cuts.join(QStringLiteral("; "));
}

// The sides over which the text of a control could spill. A button or a text box centres its line both
// ways. A label draws from its top: a one-line caption from its left or about its centre, a wrapped one
// within its width and on downwards.
QMargins roomFor(ControlId id, const QWidget* widget) {
    constexpr int Room = 200;
    if (kindOf(id) != ControlKind::Label) {
        return {Room, Room, Room, Room};
    }
    if (wrapsCaption(id)) {
        return {0, 0, 0, 3 * Room};
    }
    const bool centred = (qobject_cast<const QLabel*>(widget)->alignment() & Qt::AlignHCenter) != 0;
    return {centred ? Room : 0, 0, Room, Room};
}

// The characters of the help text that the window does not show whole: drawn in part or all below the
// panel's bottom edge, or under the mail line and the help button that lie over its lower part. The panel's
// text is drawn again with room to run on, in the font the panel draws it in: first whole, which must ink
// the panel's own part as the panel does; then, where some of its ink lies hidden, with one character more
// at a time, so that the pixels each one adds tell which characters are lost.
QString helpTextNotShown(const Form1& form) {
    auto* panel = qobject_cast<CaptionLabel*>(form.control(Label(10)));
    const QString text = panel->text();
    const qreal ratio = panel->devicePixelRatioF();
    const auto devicePixels = [ratio](const QRect& r) {
        return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                     QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
    };
    QRegion shown(devicePixels(panel->rect()));
    for (ControlId above : {Label(15), Command(10)}) {
        shown -= devicePixels(form.control(above)->geometry().translated(-panel->pos()));
    }

    CaptionLabel withRoom(nullptr);
    withRoom.setPalette(panel->palette());
    withRoom.setAlignment(panel->alignment());
    withRoom.setFont(panel->drawingFont());
    withRoom.resize(panel->size() + QSize(0, 600));
    const QImage blank = Ink::blankPictureOf(&withRoom);

    const Ink inPlace(panel, text);
    const Ink whole(&withRoom, text, blank);
    const QRect own(QPoint(0, 0), inPlace.size());
    if (inPlace.differencesFrom(whole, own, QPoint(0, 0)) != 0) {
        return QStringLiteral("(the panel draws its text otherwise than with room to run on)");
    }

    const auto hidden = [&shown](const Ink& ink, const Ink& before) {
        for (int y = 0; y < ink.size().height(); ++y) {
            for (int x = 0; x < ink.size().width(); ++x) {
                if (ink.at(x, y) && !before.at(x, y) && !shown.contains(QPoint(x, y))) {
                    return true;
                }
            }
        }
        return false;
    };
    const Ink none(&withRoom, QString(), blank);
    if (!hidden(whole, none)) {
        return {};
    }
    // Which characters they are, for the message.
    QString notShown;
    Ink before = none;
    for (qsizetype k = 1; k <= text.size(); ++k) {
        Ink now(&withRoom, text.left(k), blank);
        if (hidden(now, before)) {
            notShown += text.at(k - 1);
        }
        before = std::move(now);
    }
    return notShown.isEmpty() ? QStringLiteral("(ink of no one character)") : notShown;
}

// How far a pixel has gone from the background towards the text colour, 0 to 1, on the channel where
// the two differ most.
double inkOf(QColor pixel, QColor back, QColor fore) {
    const std::array<std::array<int, 3>, 3> channels{{{pixel.red(), back.red(), fore.red()},
                                                      {pixel.green(), back.green(), fore.green()},
                                                      {pixel.blue(), back.blue(), fore.blue()}}};
    const auto widest = std::max_element(channels.begin(), channels.end(), [](const auto& a, const auto& b) {
        return std::abs(a[2] - a[1]) < std::abs(b[2] - b[1]);
    });
    const auto& [seen, from, to] = *widest;
    return to == from ? 0.0 : static_cast<double>(seen - from) / (to - from);
}

// Rows from `top` to `bottom` where `label` draws some pixel at least half in its text
// colour.
QList<int> rowsHalfInked(QWidget* label, int top, int bottom) {
    const QImage picture = pictureOf(label);
    const QColor back = label->palette().color(label->backgroundRole());
    const QColor fore = label->palette().color(label->foregroundRole());
    QList<int> rows;
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height() - 1); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (inkOf(picture.pixelColor(x, y), back, fore) >= 0.5) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// A run of capital H, whose feet stand on the baseline in every face, `count` of them with blanks between
// to wrap at.
QString capitalHs(int count) {
    QStringList hs;
    for (int i = 0; i < count; ++i) {
        hs << QStringLiteral("H");
    }
    return hs.join(QLatin1Char(' '));
}

// Japanese faces the font list may hold under each set of font folders the tests are run with.
bool onlyFacesOf(const QString& faces, const QStringList& japanese) {
    if (faces == QStringLiteral("none")) {
        return japanese.isEmpty();
    }
    const QString prefix = faces == QStringLiteral("ipa") ? QStringLiteral("IPA") : QStringLiteral("Noto");
    if (japanese.isEmpty()) {
        return false;
    }
    for (const QString& family : japanese) {
        if (!family.startsWith(prefix)) {
            return false;
        }
    }
    return true;
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> form_;
    // A bare window's background and a bare text box's, as the desktop's scheme draws them.
    QColor bareWindow_;
    QColor bareBox_;

  private slots:
    void initTestCase() {
        // As the game does before its first font: the window is drawn with fontconfig's remembered
        // substitutions and narrowed matches.
        keepFontconfigAnswers();
        // A locale that is not generated leaves the program in the C locale, where this run would check
        // nothing it claims to.
        const QByteArray locale = qgetenv("LC_ALL");
        if (!locale.isEmpty()) {
            const QByteArray inForce = std::setlocale(LC_ALL, nullptr);
            QVERIFY2(inForce == locale,
                     qPrintable(QStringLiteral("the locale %1 is not in force (%2): generate it with "
                                               "`localedef -i %3 -f UTF-8 %1` (Debian package locales)")
                                    .arg(QString::fromLatin1(locale), QString::fromLatin1(inForce),
                                         QString::fromLatin1(locale.left(locale.indexOf('.'))))));
        }
        // Likewise font folders other than those the run asks for would hide the face it is about.
        const QString faces = qEnvironmentVariable("AYATILE_LOOK_FACES");
        if (!faces.isEmpty()) {
            const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
            QVERIFY2(
                onlyFacesOf(faces, japanese),
                qPrintable(
                    QStringLiteral("with the faces \"%1\" the Japanese font list is: %2 (FONTCONFIG_FILE %3)")
                        .arg(faces, japanese.join(QStringLiteral(", ")),
                             qEnvironmentVariable("FONTCONFIG_FILE"))));
        }

        // Before the game's window exists, which puts its own palette on the whole application.
        QWidget bare;
        bare.resize(40, 40);
        bareWindow_ = pictureOf(&bare).pixelColor(20, 20);
        QLineEdit bareBox;
        bareBox.resize(60, 24);
        bareBox_ = pictureOf(&bareBox).pixelColor(30, 12);

        form_ = std::make_unique<Form1>();
        form_->setBeeper([] {});
        form_->load();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanupTestCase() { form_.reset(); }

    // The bold and the italic of a size ask fontconfig what its regular asked, and every question names the
    // face's file: the toolkit's questions reach the remembered substitutions and the narrowed matches, so
    // every picture these tests compare was drawn with them.
    void fontQuestionsAreAnsweredFromMemoryAndNarrowed() {
        QVERIFY2(substituteAnswers().fromMemory > 0 && matchAnswers().narrowed > 0,
                 qPrintable(QStringLiteral("substitutions %1 of %2 from memory, matches %3 of %4 narrowed")
                                .arg(substituteAnswers().fromMemory)
                                .arg(substituteAnswers().asked)
                                .arg(matchAnswers().narrowed)
                                .arg(matchAnswers().asked)));
    }

    // A box's frame is the toolkit's sunken panel, pixel for pixel, however small the box and however
    // the palette is set, at one device pixel to a pixel and scaled.
    void sunkenEdgeIsTheToolkitsPanel_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            for (const QSize size : {QSize(1, 1), QSize(1, 5), QSize(5, 1), QSize(2, 2), QSize(9, 377),
                                     QSize(25, 25), QSize(57, 57)}) {
                QTest::addRow("%dx%d at %.1f", size.width(), size.height(), ratio) << size << ratio;
            }
        }
    }
    void sunkenEdgeIsTheToolkitsPanel() {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        const QPalette palette = form_->palette();
        const auto drawn = [&](bool toolkits) {
            QImage image((size + QSize(4, 4)) * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            const QRect rect(QPoint(2, 2), size);
            painter.fillRect(rect, QColor(0x20, 0xC0, 0x40));
            if (toolkits) {
                qDrawShadePanel(&painter, rect, palette, /*sunken=*/true, /*lineWidth=*/1);
            } else {
                drawSunkenEdge(painter, rect, palette, ratio);
            }
            return image;
        };
        QCOMPARE(drawn(false), drawn(true));
    }

    // Every caption of every control, each text a control shows later, and the title.
    void everyTextHasItsGlyphs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("ownFont");  // false: the window's default font, which need not be Japanese
        for (const ControlEntry& entry : Form1Layout) {
            const ControlKind kind = kindOf(entry.id);
            if (kind == ControlKind::PictureBox) {
                continue;
            }
            const QWidget* widget = form_->control(entry.id);
            const QString name = QString::fromStdString(nameOf(entry.id));
            QStringList texts = laterTextsOf(entry.id);
            texts.prepend(captionOf(widget));
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (!texts[i].isEmpty()) {
                    QTest::addRow("%s #%d", qPrintable(name), int(i))
                        << texts[i] << widget->font() << (entry.font.points > 0);
                }
            }
        }
        // The title bar is drawn by the desktop; what this window can vouch for is that its own face
        // covers the title.
        QTest::addRow("title") << form_->windowTitle() << form_->control(Label(9))->font() << true;
    }

    void everyTextHasItsGlyphs() {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(bool, ownFont);
        QCOMPARE(drawnAsBoxes(text, font), QString());
        if (!ownFont) {
            return;
        }
        const QString family = QFontInfo(font).family();
        QVERIFY2(JapaneseGothics.contains(family), qPrintable(family));
        // One face for the whole text: it has every character, and none falls back to some other face.
        QCOMPARE(uncoveredByPrimaryFace(text, font), QString());
        const QList<QRawFont> faces = facesOf(text, font);
        QVERIFY2(faces.size() == 1 && identityOf(faces.front()) ==
                                          identityOf(QRawFont::fromFont(font, QFontDatabase::Japanese)),
                 qPrintable(namesOf(faces).join(QStringLiteral(", "))));
    }

    // Every caption, each text a control shows later and each line of the rules band lie whole inside the
    // control, with no stroke cut at its edges. Where another control covers part of one, that is the
    // window's stacking, not a cut: each control is drawn alone.
    void captionsLieWhole_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        for (std::size_t i = 0; i < Form1Layout.size(); ++i) {
            const ControlEntry& entry = Form1Layout[i];
            if (kindOf(entry.id) == ControlKind::PictureBox || entry.id == Label(10)) {
                continue;
            }
            QStringList texts = laterTextsOf(entry.id);
            texts.prepend(captionOf(form_->control(entry.id)));
            for (qsizetype t = 0; t < texts.size(); ++t) {
                if (!texts[t].isEmpty()) {
                    QTest::addRow("%s #%d", nameOf(entry.id).c_str(), int(t)) << int(i) << texts[t];
                }
            }
        }
    }

    void captionsLieWhole() {
        QFETCH(int, entry);
        QFETCH(QString, text);
        const ControlId id = Form1Layout.at(static_cast<std::size_t>(entry)).id;
        QWidget* widget = form_->control(id);
        const QString cut = whatIsCut(widget, text, roomFor(id, widget));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("\"%1\" in %2 (%3): %4")
                                               .arg(text, QString::fromStdString(nameOf(id)),
                                                    QFontInfo(widget->font()).family(), cut)));
    }

    // The help panel shows all of its text, in any Japanese Gothic: a face wider than the game's own is
    // drawn just condensed enough that nothing runs past the bottom edge or under the mail line and the
    // help button.
    void helpPanelShowsItsWholeText() {
        const QString lost = helpTextNotShown(*form_);
        const QString face = QFontInfo(form_->control(Label(10))->font()).family();
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("not shown whole in %1: %2").arg(face, lost)));
    }

    // Every line of a caption stands on the baseline of the game's own face, whose ascent is 880 of its
    // 1024 units: one em per line from the top, each baseline 0.859375 em below the top of its line,
    // rounded to a pixel. The feet of a run of H show where it lies: the lowest row they ink.
    void linesStandOnTheDesignBaseline_data() {
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("em");
        QTest::addColumn<int>("baseline");  // pixels below the top of each line
        QTest::addColumn<int>("lines");     // lines the test looks at
        QTest::newRow("Label10, 11.25 pt, wrapped") << 10 << 15 << 13 << 3;
        QTest::newRow("Label8, 18 pt") << 8 << 24 << 21 << 1;
        QTest::newRow("Label12, 20.25 pt") << 12 << 27 << 23 << 1;
    }

    void linesStandOnTheDesignBaseline() {
        QFETCH(int, label);
        QFETCH(int, em);
        QFETCH(int, baseline);
        QFETCH(int, lines);
        QWidget* widget = form_->control(Label(label));
        QCOMPARE(widget->devicePixelRatioF(), 1.0);  // pixels of the window as the rows counted
        const QString caption = captionOf(widget);
        setCaptionOf(widget, capitalHs(lines == 1 ? 3 : 60));
        for (int line = 0; line < lines; ++line) {
            const int top = line * em;
            const QList<int> inked = rowsHalfInked(widget, top, top + em - 1);
            QVERIFY2(!inked.isEmpty(), qPrintable(QStringLiteral("line %1 holds no ink").arg(line + 1)));
            QCOMPARE(inked.back(), top + baseline - 1);
        }
        setCaptionOf(widget, caption);
    }

    // A caption that runs on past the bottom edge shows the top of the line the edge cuts through: the
    // help panel, 13 lines and 6 pixels high, shows the upper part of the fourteenth line's capitals.
    void aPartlyShownLastLineIsDrawn() {
        QWidget* panel = form_->control(Label(10));
        QCOMPARE(panel->devicePixelRatioF(), 1.0);
        QCOMPARE(panel->height(), 13 * 15 + 6);
        const QString caption = captionOf(panel);
        setCaptionOf(panel, capitalHs(500));
        const QList<int> inked = rowsHalfInked(panel, 13 * 15, panel->height() - 1);
        setCaptionOf(panel, caption);
        QVERIFY2(!inked.isEmpty(), "nothing of the fourteenth line is drawn");
    }

    // Run under a desktop whose scheme AYATILE_LOOK_SCHEME says is dark or light: a bare window and text
    // box show that scheme. So the window's picture, the same under both, cannot be so by chance.
    void bareWindowTakesTheDesktopsScheme() {
        const QString scheme = qEnvironmentVariable("AYATILE_LOOK_SCHEME");
        QVERIFY2(scheme == QStringLiteral("dark") || scheme == QStringLiteral("light"),
                 "AYATILE_LOOK_SCHEME says neither dark nor light");
        for (const QColor& seen : {bareWindow_, bareBox_}) {
            QVERIFY2((qGray(seen.rgb()) < 128) == (scheme == QStringLiteral("dark")),
                     qPrintable(QStringLiteral("a bare window shows %1 under a %2 scheme (platform theme "
                                               "\"%3\", style %4)")
                                    .arg(seen.name(), scheme, qEnvironmentVariable("QT_QPA_PLATFORMTHEME"),
                                         QApplication::style()->name())));
        }
    }

    // The number box's context menu is a window of its own, which the game's window does not hand its
    // palette down to: it is drawn in the light palette and the same style all the same.
    void numberBoxMenuIsLight() {
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        auto* box = qobject_cast<QLineEdit*>(form_->control(Text(1)));
        const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        const QPalette light = lightPalette();
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                QVERIFY2(menu->palette().color(g, r) == light.color(g, r),
                         qPrintable(QStringLiteral("group %1, role %2: %3")
                                        .arg(group)
                                        .arg(role)
                                        .arg(menu->palette().color(g, r).name())));
            }
        }
        menu->adjustSize();
        const QImage picture = pictureOf(menu.get());
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                ++counts[picture.pixel(x, y)];
            }
        }
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](int a, int b) { return a < b; }).key();
        QVERIFY2(qGray(background) > 200, qPrintable(QColor(background).name()));
    }

    // The window is the same pixel for pixel in every locale: one run records its picture, the runs in
    // other locales compare theirs with it.
    void recordWindowGrab() {
        const QString path = qEnvironmentVariable("AYATILE_LOOK_GRAB");
        QVERIFY2(!path.isEmpty(), "AYATILE_LOOK_GRAB names no file to record the window's picture in");
        QFile::remove(path);
        QVERIFY2(pictureOf(form_.get()).save(path, "PNG"), qPrintable(path));
    }

    void windowGrabAsRecorded() {
        const QString path = qEnvironmentVariable("AYATILE_LOOK_GRAB");
        const QImage recorded = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!path.isEmpty() && !recorded.isNull(),
                 qPrintable(QStringLiteral("no picture of the window recorded at \"%1\"").arg(path)));
        const QImage here = pictureOf(form_.get());
        QCOMPARE(here.size(), recorded.size());
        int differing = 0;
        QStringList where;
        for (const ControlEntry& entry : Form1Layout) {
            if (entry.id.array == ControlArray::Picture3) {
                continue;  // inside its cell
            }
            const QRect rect = form_->control(entry.id)->geometry();
            bool differs = false;
            for (int y = rect.top(); y <= rect.bottom() && !differs; ++y) {
                for (int x = rect.left(); x <= rect.right() && !differs; ++x) {
                    differs = here.pixel(x, y) != recorded.pixel(x, y);
                }
            }
            if (differs) {
                where << QString::fromStdString(nameOf(entry.id));
            }
        }
        for (int y = 0; y < here.height(); ++y) {
            for (int x = 0; x < here.width(); ++x) {
                differing += here.pixel(x, y) != recorded.pixel(x, y) ? 1 : 0;
            }
        }
        if (differing > 0) {
            const QString mine = QString(path).replace(QStringLiteral(".png"), QStringLiteral("")) +
                                 QStringLiteral("-in-") + QString::fromLatin1(qgetenv("LC_ALL")) +
                                 QStringLiteral(".png");
            here.save(mine, "PNG");
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2, in %3; this run's picture: %4")
                                 .arg(differing)
                                 .arg(path, where.join(QStringLiteral(", ")), mine)));
        }
    }

    // Run with QT_SCALE_FACTOR=2.
    void twiceTheSizeAndCrisp() {
        QCOMPARE(form_->devicePixelRatio(), 2.0);
        const QPixmap grab = form_->grab();
        QCOMPARE(grab.devicePixelRatio(), 2.0);
        QCOMPARE(grab.size(), form_->size() * 2);
        QCOMPARE(form_->windowHandle()->devicePixelRatio(), 2.0);
        const QImage fine = grab.toImage().convertToFormat(QImage::Format_RGB32);

        // The same window drawn at one device pixel per logical pixel.
        QImage coarse(form_->size(), QImage::Format_RGB32);
        coarse.setDevicePixelRatio(1);
        coarse.fill(Qt::black);
        form_->render(&coarse);

        // Every control is where it is at scale 1, at twice the coordinates: over each control the fine
        // picture, averaged over 2 x 2 blocks, is the coarse one to within the softness of text edges and
        // the sub-pixel shifts of centred text (under 15 of 255 on every control here).
        const QImage averaged = fine.scaled(coarse.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        for (const ControlEntry& entry : Form1Layout) {
            const QWidget* widget = form_->control(entry.id);
            const QRect rect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size());
            const double difference = meanDifference(averaged.copy(rect), coarse.copy(rect));
            QVERIFY2(difference < 24, qPrintable(QStringLiteral("%1 differs by %2 on average")
                                                     .arg(QString::fromStdString(nameOf(entry.id)))
                                                     .arg(difference)));
            // Flat surfaces keep their exact colour at the matching device pixel.
            if (kindOf(entry.id) == ControlKind::PictureBox) {
                const QPoint centre = rect.center();
                QCOMPARE(fine.pixel(centre * 2), coarse.pixel(centre));
            }
        }

        // Text is drawn afresh: the black caption of Label14 holds detail finer than a logical pixel (a
        // blown-up bitmap has none), and harder edges than a smooth enlargement of the coarse picture.
        const QRect band(form_->control(Label(14))->geometry());
        const QImage fineBand = fine.copy(QRect(band.topLeft() * 2, band.size() * 2));
        const QImage coarseBand = coarse.copy(band);
        const QImage nearest =
            coarseBand.scaled(band.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage smooth =
            coarseBand.scaled(band.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(finerThanLogicalPixels(nearest), 0);
        QVERIFY2(finerThanLogicalPixels(fineBand) > 200,
                 qPrintable(QString::number(finerThanLogicalPixels(fineBand))));
        QVERIFY2(hardEdges(fineBand) > hardEdges(smooth) * 3 / 2,
                 qPrintable(QStringLiteral("%1 hard edges, %2 in a smooth enlargement")
                                .arg(hardEdges(fineBand))
                                .arg(hardEdges(smooth))));
    }
};

QTEST_MAIN(LookTest)
#include "LookTest.moc"
