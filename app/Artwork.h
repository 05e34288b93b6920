#pragma once

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

// The program's own artwork, drawn as vector shapes so that it stays sharp at any scale.

inline constexpr QSize kBannerSize(481, 102);
inline constexpr QSize kIconSize(51, 38);

// The title banner: the program's name on a patterned background, with two small
// creatures joined by a pair of exchange arrows. Drawn into target, any size.
void PaintBanner(QPainter& painter, const QRectF& target);

// The icon motif (two creatures and the arrows) fitted into target, keeping its 51 × 38 shape.
void PaintIcon(QPainter& painter, const QRectF& target);

// The icon rendered on a transparent square (or, for kIconSize, at its own shape).
QImage RenderIcon(const QSize& size);

// The window icon, drawn at each size a desktop asks for.
QIcon ProgramIcon();
