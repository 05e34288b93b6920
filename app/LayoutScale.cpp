/*
 * Measures a font against the design font's average width and height and takes the larger ratio as
 * the scale. The constructor then raises it until each listed text fits its box. The stored factor
 * stays unchanged afterwards, so equal twips give equal pixels.
 */
#include "LayoutScale.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kDesignAverageCharWidth = 6.0;
constexpr double kDesignLineHeight = 13.0;

double DialogUnitFactor(const QFontMetricsF& metrics)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double averageWidth = metrics.horizontalAdvance(alphabet) / alphabet.size();
    return std::max(averageWidth / kDesignAverageCharWidth, metrics.height() / kDesignLineHeight);
}

} // namespace

double LayoutScale::FontFactor(const QFont& font)
{
    return DialogUnitFactor(QFontMetricsF(font));
}

LayoutScale::LayoutScale(const QFont& font, const QVector<Fit>& mustFit)
{
    const QFontMetricsF metrics(font);
    factor_ = DialogUnitFactor(metrics);
    for (const Fit& fit : mustFit) {
        const double needed = metrics.horizontalAdvance(fit.text) + fit.marginPixels;
        // A 1455-twip box is 97 pixels wide; a text and margin needing 116.4 raise the factor to
        // 1.2. Box widths must not be zero.
        factor_ = std::max(factor_, needed / (fit.widthTwips / kTwipsPerPixel));
    }
}

int LayoutScale::Pixels(int twips) const
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel * factor_));
}

QRect LayoutScale::Rect(int left, int top, int width, int height) const
{
    const int x = Pixels(left);
    const int y = Pixels(top);
    // Right and bottom edges are scaled too, so that neighbours keep meeting exactly.
    return QRect(x, y, Pixels(left + width) - x, Pixels(top + height) - y);
}
