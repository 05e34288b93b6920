#include "frmAbout.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "Artwork.h"
#include "widgets/DesktopLauncher.h"
#include "LayoutScale.h"
#include "ControlTable.h"
#include "WindowMessages.h"
#include "widgets/MessageBox.h"

namespace {

constexpr int kShowMaximised = 3;
constexpr int kLastShellFailure = 32;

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

frmAbout::frmAbout(QWidget* owner, InterfaceLanguage language) : QDialog(owner), language_(language)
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

    // A link that a click anywhere on the label opens; only OK takes the keyboard focus, so that
    // Tab and then Space or Enter close the window as OK does. Rich text draws links in its
    // own blue: the system's highlight colour is given inline.
    Label1 = ControlOf<QLabel>(this, "Label1");
    Label1->setTextFormat(Qt::RichText);
    Label1->setText(QStringLiteral("<a href=\"%1\" style=\"color: %3\">%2</a>")
                        .arg(QString::fromLatin1(kMakerPageAddress).toHtmlEscaped(), LinkCaption().toHtmlEscaped(),
                             palette().color(QPalette::Highlight).name()));
    Label1->setAccessibleName(LinkCaption());
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setFocusPolicy(Qt::NoFocus);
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
    // The shell's results up to 32 are failures: no browser, most often. The window stays open.
    if (OpenWithShell(QString::fromLatin1(kMakerPageAddress), kShowMaximised) <= kLastShellFailure)
        ShowMessageBox(this, TextOf(Message::kNoBrowser, language_).arg(QString::fromLatin1(kMakerPageAddress)));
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
    return QDialog::eventFilter(watched, event);
}
