#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QVector>

// The windows are drawn in twips for an 8 pt dialog font (6 × 13 pixel base units).
// Larger fonts scale the whole layout by one factor, as dialog units do, so that the
// proportions stay. The program's texts are chosen to fit their boxes at that factor; a font
// of other proportions, where one would not, scales the window further rather than cut it.
class LayoutScale {
public:
    // A text that must fit into a box of the given width in twips, less a margin in pixels.
    struct Fit {
        QString text;
        int widthTwips;
        int marginPixels;
    };

    LayoutScale(const QFont& font, const QVector<Fit>& mustFit);

    // The factor of the font alone: every window's, as long as its texts fit their boxes.
    static double FontFactor(const QFont& font);
    double Factor() const { return factor_; }
    int Pixels(int twips) const;
    QRect Rect(int left, int top, int width, int height) const;

private:
    double factor_ = 1.0;
};
