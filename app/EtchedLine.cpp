#include "EtchedLine.h"

#include <QPainter>

EtchedLine::EtchedLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EtchedLine::paintEvent(QPaintEvent*)
{
    // The control is three of the lines' steps high (15 twips each: a pixel at 96 dots an inch).
    const int step = std::max(1, height() / 3);
    QPainter painter(this);
    painter.fillRect(0, 0, width(), step, QColor(128, 128, 128));
    painter.fillRect(step, step, width() - step, 2 * step, Qt::white);
}
