#include "frmAbout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "Artwork.h"
#include "widgets/DesktopLauncher.h"
#include "LayoutScale.h"
#include "ControlTable.h"

namespace {

constexpr int kShowMaximised = 3;

QString LinkCaption()
{
    return QString::fromLatin1(kMakerPageAddress) + QStringLiteral(" (Link)");
}

// A text of the window: wrapped where it is long, in the colour given.
void SetUpLabel(QLabel* label, const QColor& colour)
{
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Zindle Zodad Editor"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    BuildControls(this, AboutWindowControls());
    const QColor black(Qt::black);
    cmdOK = ControlOf<QPushButton>(this, "cmdOK");
    cmdOK->setDefault(true);
    lblDisclaimer = ControlOf<QLabel>(this, "lblDisclaimer");
    lblVersion = ControlOf<QLabel>(this, "lblVersion");
    lblTitle = ControlOf<QLabel>(this, "lblTitle");
    lblDescription = ControlOf<QLabel>(this, "lblDescription");
    SetUpLabel(lblDisclaimer, black);
    SetUpLabel(lblVersion, palette().color(QPalette::WindowText));
    SetUpLabel(lblTitle, black);
    SetUpLabel(lblDescription, black);

    // A link that Tab reaches after OK; Space or a click anywhere on the label opens the page.
    // Rich text draws links in its own blue: the system's highlight colour is given inline.
    Label1 = ControlOf<QLabel>(this, "Label1");
    Label1->setTextFormat(Qt::RichText);
    Label1->setText(QStringLiteral("<a href=\"%1\" style=\"color: %3\">%2</a>")
                        .arg(QString::fromLatin1(kMakerPageAddress).toHtmlEscaped(), LinkCaption().toHtmlEscaped(),
                             palette().color(QPalette::Highlight).name()));
    Label1->setAccessibleName(LinkCaption());
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setFocusPolicy(Qt::TabFocus);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);

    const LayoutScale scale(font(), FitsOf(this, AboutWindowControls()));
    PlaceControls(this, AboutWindowControls(), scale);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    cmdOK->setFocus();
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::Label1_Click()
{
    OpenWithShell(QString::fromLatin1(kMakerPageAddress), kShowMaximised);
}

int frmAbout::OpenWithShell(const QString& target, const int& showCommand)
{
    return CurrentLauncher().OpenWithShell(target, showCommand);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && Label1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label1_Click();
        return true;
    }
    if (watched != Label1 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses OK wherever the focus is, as in every dialog; Space opens the link.
        cmdOK->click();
        return true;
    case Qt::Key_Space:
        Label1_Click();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
