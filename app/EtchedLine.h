#pragma once

#include <QWidget>

// The About window's separator: a grey line (red, green and blue 128) one pixel wide, and a
// white one two pixels wide a pixel lower and a pixel further in, which together look etched.
class EtchedLine : public QWidget {
    Q_OBJECT
public:
    explicit EtchedLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
