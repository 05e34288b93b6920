#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QVector>

// The windows are drawn in twips for an 8 pt dialog font (6 × 13 pixel base units).
// Larger fonts scale the whole layout by one factor, as dialog units do, so that the
// proportions stay and no caption is cut.
class LayoutScale {
public:
    // A text that must fit into a box of the given width in twips, less a margin in pixels.
    struct Fit {
        QString text;
        int widthTwips;
        int marginPixels;
    };

    LayoutScale(const QFont& font, const QVector<Fit>& mustFit);

    int Pixels(int twips) const;
    QRect Rect(int left, int top, int width, int height) const;

private:
    double factor_ = 1.0;
};
