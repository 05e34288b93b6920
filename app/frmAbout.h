#pragma once

#include <QDialog>

#include "document/InterfaceLanguage.h"

class QLabel;
class QPushButton;

// The address of the maker's page, opened by the About window's link.
inline constexpr const char* kMakerPageAddress = "https://zindle.example.org/";

// The About window: fixed English texts, an etched separator and one OK button.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // language: the window's, for the one message the About window may show; its own texts are fixed.
    explicit frmAbout(QWidget* owner, InterfaceLanguage language = InterfaceLanguage::English);

public slots:
    void cmdOK_Click();
    void Label1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int OpenWithShell(const QString& target, const int& showCommand);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    InterfaceLanguage language_;
};
