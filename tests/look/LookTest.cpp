// How the window looks on a given machine: every text it can show is drawn in a Japanese Gothic face that
// has a glyph for every character (no boxes of missing glyphs), and at a scale factor of 2 the window is
// twice the size, with every control in the same relative place, drawn afresh at the finer resolution
// rather than blown up from a bitmap.

#include <cmath>
#include <memory>

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include "app/Form1.h"
#include "app/Layout.h"
#include "tests/app/FormFixture.h"

using namespace ayatile::app;

using ayatile::app::testing::captionOf;
using ayatile::app::testing::u16;

namespace {

// Proportional Japanese Gothic faces: the game's own and those that stand in for it on Debian.
const QStringList JapaneseGothics{u16(u"ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                  QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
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

// The faces the text engine really draws `text` in, fallback faces included.
QStringList facesOf(const QString& text, const QFont& font, QList<quint32>* glyphs = nullptr) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (!families.contains(run.rawFont().familyName())) {
            families << run.rawFont().familyName();
        }
        if (glyphs != nullptr) {
            *glyphs += run.glyphIndexes();
        }
    }
    return families;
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

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> form_;

  private slots:
    void initTestCase() {
        form_ = std::make_unique<Form1>();
        form_->setBeeper([] {});
        form_->load();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanupTestCase() { form_.reset(); }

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
        QCOMPARE(facesOf(text, font), QStringList{family});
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
