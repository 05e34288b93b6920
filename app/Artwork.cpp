/*
 * Draws the program's banner and icon with QPainter, as shapes with coordinates in small fixed
 * boxes. PaintBanner and PaintIcon each save the painter, move and scale it so that their box
 * lands on the target, and call DrawExchange with a layout made for that box. DrawExchange scales
 * once more for each creature and for the arrows, so the innermost helpers work in their own
 * units. ProgramIcon goes the same way through an icon engine that calls PaintIcon, directly or by
 * way of RenderIcon. Later shapes cover earlier ones, so the order of the drawing calls is part of
 * the picture.
 */
#include "Artwork.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <utility>

namespace {

struct CreatureLook {
    QColor body;
    QColor belly;
    bool facesLeft;
};

// A round little creature with pointed ears, big eyes, feet and a curled tail,
// drawn in a 40 × 40 box whose top-left is the origin.
void DrawCreature(QPainter& painter, const CreatureLook& look)
{
    painter.save();
    // Mirrors the box about its middle: x becomes 40 - x, so the tail's start at x = 8 lands at
    // 32. The shapes below are written once, for a creature looking right.
    if (look.facesLeft) {
        painter.translate(40, 0);
        painter.scale(-1, 1);
    }
    const QPen outline(QColor(30, 30, 50), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(outline);

    // Tail, ears and feet come before the body, whose filled ellipse then hides the places where
    // they join it.
    QPainterPath tail;
    tail.moveTo(8, 30);
    tail.cubicTo(-2, 28, -1, 14, 6, 16);
    tail.cubicTo(10, 17, 8, 22, 5, 21);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tail);

    painter.setBrush(look.body);
    painter.drawPolygon(QPolygonF({QPointF(12, 14), QPointF(13, 1), QPointF(20, 10)}));
    painter.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(33, 2), QPointF(32, 15)}));
    painter.drawEllipse(QRectF(8, 25, 9, 7));
    painter.drawEllipse(QRectF(24, 25, 9, 7));
    painter.drawEllipse(QRectF(6, 8, 30, 26));

    painter.setPen(Qt::NoPen);
    painter.setBrush(look.belly);
    painter.drawEllipse(QRectF(14, 20, 15, 12));

    // The belly was drawn without a pen; the eyes need the outline again, and the pupils and
    // cheeks drop it once more. The pupils sit right of the middle of the whites, which gives the
    // look its direction.
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(15, 13, 7, 8));
    painter.drawEllipse(QRectF(24, 13, 7, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 50));
    painter.drawEllipse(QRectF(18, 15, 3.4, 4.2));
    painter.drawEllipse(QRectF(27, 15, 3.4, 4.2));
    painter.setBrush(QColor(240, 110, 120));
    painter.drawEllipse(QRectF(12, 21, 4, 2.5));
    painter.drawEllipse(QRectF(30, 21, 4, 2.5));
    painter.restore();
}

// Two arrows, one over the other, pointing in opposite directions, in a 30 × 20 box.
void DrawExchangeArrows(QPainter& painter, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(QColor(30, 30, 50), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    const QPolygonF right({QPointF(0, 3), QPointF(20, 3), QPointF(20, 0), QPointF(30, 5.5),
                           QPointF(20, 11), QPointF(20, 8), QPointF(0, 8)});
    painter.drawPolygon(right);
    // Half a turn about the box: (x, y) becomes (30 - x, 20 - y), so the tip at (30, 5.5) goes to
    // (0, 14.5) and the same polygon serves as the lower arrow.
    painter.translate(30, 20);
    painter.rotate(180);
    painter.drawPolygon(right);
    painter.restore();
}

// The last value sets the direction: the left creature looks right and the right one left, so they
// face each other.
const CreatureLook kWarmCreature{QColor(250, 200, 60), QColor(255, 240, 190), false};
const CreatureLook kCoolCreature{QColor(110, 190, 250), QColor(220, 240, 255), true};
const QColor kArrowColour(235, 80, 80);

// Where the scene of two creatures and their arrows is drawn, and how large.
struct ExchangeLayout {
    QPointF leftCreature;
    QPointF rightCreature;
    double creatureScale;
    QPointF arrows;
    // Separate factors for x and y, not a size in pixels, so the arrows can be stretched in one
    // direction.
    QSizeF arrowScale;
};

void DrawExchange(QPainter& painter, const ExchangeLayout& layout)
{
    for (const auto& [origin, look] : {std::pair{layout.leftCreature, kWarmCreature},
                                       std::pair{layout.rightCreature, kCoolCreature}}) {
        painter.save();
        painter.translate(origin);
        painter.scale(layout.creatureScale, layout.creatureScale);
        DrawCreature(painter, look);
        painter.restore();
    }
    // The arrows come after both creatures, so they stay on top where the shapes meet.
    painter.save();
    painter.translate(layout.arrows);
    painter.scale(layout.arrowScale.width(), layout.arrowScale.height());
    DrawExchangeArrows(painter, kArrowColour);
    painter.restore();
}

void DrawPatternedBackground(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, kBannerSize.height());
    sky.setColorAt(0, QColor(40, 70, 150));
    sky.setColorAt(1, QColor(20, 35, 90));
    painter.fillRect(QRectF(QPointF(0, 0), kBannerSize), sky);

    // Rows of small diamonds, every other row shifted, as on a cartridge label.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 28));
    // Rows and columns run past the edges so that the pattern has no gaps there. With a height of
    // 102 the limit is 114, which gives rows 0 to 9; what sticks out is cut off by the clip
    // PaintBanner sets.
    for (int row = 0; row * 12 < kBannerSize.height() + 12; ++row) {
        const double shift = (row % 2) ? 6.0 : 0.0;
        for (double x = -12 + shift; x < kBannerSize.width() + 12; x += 12) {
            const double y = row * 12.0;
            painter.drawPolygon(QPolygonF({QPointF(x, y - 4), QPointF(x + 4, y), QPointF(x, y + 4),
                                           QPointF(x - 4, y)}));
        }
    }
    // Drawn last, so that the stripe covers the diamonds in the bottom four units.
    painter.fillRect(QRectF(0, kBannerSize.height() - 4, kBannerSize.width(), 4), QColor(250, 200, 60));
}

void DrawProgramName(QPainter& painter)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    // A size in pixels counts in banner units and grows with the painter's scale; a size in points
    // would also depend on the device's resolution.
    font.setPixelSize(34);
    painter.setFont(font);
    const QRectF nameBox(14, 12, 300, 48);
    // The dark, half-transparent copy is a shadow, two units right and down; it must come before
    // the bright text.
    painter.setPen(QColor(10, 15, 40, 160));
    painter.drawText(nameBox.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zindle Zodad"));
    painter.setPen(QColor(255, 225, 90));
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zindle Zodad"));

    font.setPixelSize(22);
    font.setBold(false);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    // The painter holds its own copy of the font, so the changes above take effect only when it is
    // set again.
    painter.setFont(font);
    painter.setPen(QColor(235, 240, 255));
    painter.drawText(QRectF(16, 58, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EDITOR"));
}

} // namespace

void PaintBanner(QPainter& painter, const QRectF& target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    // The two directions scale separately, so a target of another shape stretches the picture. A
    // target of 962 × 204 gives 2 for both.
    painter.scale(target.width() / kBannerSize.width(), target.height() / kBannerSize.height());
    // Set after the scaling, so the clip is in banner units; restore() takes it away again.
    painter.setClipRect(QRectF(QPointF(0, 0), kBannerSize));

    DrawPatternedBackground(painter);
    DrawProgramName(painter);

    DrawExchange(painter, {QPointF(300, 14), QPointF(396, 14), 1.7, QPointF(370, 36), QSizeF(0.9, 1.2)});

    painter.restore();
}

void PaintIcon(QPainter& painter, const QRectF& target)
{
    // The smaller factor lets the whole motif fit. For a 64 × 64 target, 64/51 is about 1.25 and
    // 64/38 about 1.68, so it is drawn 64 wide and about 47.7 high, with some 8 units free above
    // and below.
    const double scale = std::min(target.width() / kIconSize.width(), target.height() / kIconSize.height());
    const QSizeF drawn(kIconSize.width() * scale, kIconSize.height() * scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center() - QPointF(drawn.width() / 2, drawn.height() / 2));
    painter.scale(scale, scale);
    DrawExchange(painter, {QPointF(1.5, 5), QPointF(27.5, 5), 0.52, QPointF(18, 27), QSizeF(0.5, 0.5)});
    painter.restore();
}

QImage RenderIcon(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and PaintIcon leaves the area around the motif
    // untouched.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintIcon(painter, QRectF(QPointF(0, 0), size));
    return image;
}

namespace {

// Draws the icon at whatever size is asked for, when it is asked for.
class ArtworkIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        PaintIcon(*painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(RenderIcon(size));
    }

    // The engine has no state, so a new one is a full copy.
    QIconEngine* clone() const override { return new ArtworkIconEngine; }
};

} // namespace

QIcon ProgramIcon()
{
    // QIcon takes ownership of the engine.
    return QIcon(new ArtworkIconEngine);
}
