#pragma once

#include <QWidget>

// The picture box across the top of the main window; the banner is drawn as vector
// art at the widget's size, so that a scaled layout stays sharp.
class BannerWidget : public QWidget {
    Q_OBJECT
public:
    explicit BannerWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
