#include "BannerWidget.h"

#include <QPainter>

#include "Artwork.h"

BannerWidget::BannerWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Zindle Zodad Editor"));
}

void BannerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // The picture is 481 × 102 in a box of 481 × 105: it keeps its top-left corner.
    const double scale = width() / static_cast<double>(kBannerSize.width());
    PaintBanner(painter, QRectF(0, 0, width(), kBannerSize.height() * scale));
}
