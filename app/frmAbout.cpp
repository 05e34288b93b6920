#include "frmAbout.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "Artwork.h"
#include "DesktopLauncher.h"
#include "LayoutScale.h"
#include "WindowGeometry.h"

namespace {

constexpr int kShowMaximised = 3;

const QString kCredits = QStringLiteral(
    "Credits: thanks to the researcher who found the ROM table offsets and explained how to make the edit, "
    "the author of the hex-editing module, a fellow modder for inspiration and for answering questions, "
    "and the makers of another editing tool for their text module.");
const QString kDisclaimer = QStringLiteral("Unofficial tool. Keep a copy of your ROM.");

QString LinkCaption()
{
    return QString::fromLatin1(kMakerPageAddress) + QStringLiteral(" (Link)");
}

QLabel* CreateLabel(QWidget* parent, const char* objectName, const QString& text, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Zindle Zodad Editor"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    const QColor black(Qt::black);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    lblDisclaimer = CreateLabel(this, "lblDisclaimer", kDisclaimer, black);
    lblVersion = CreateLabel(this, "lblVersion", QStringLiteral("Version: 1.1.0"),
                             palette().color(QPalette::WindowText));
    lblTitle = CreateLabel(this, "lblTitle", QStringLiteral("Zindle Zodad Editor"), black);
    lblDescription = CreateLabel(this, "lblDescription", kCredits, black);
    // The etched separator.
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("lineSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    // A link that Tab reaches after OK; Space or a click anywhere on the label opens the page.
    // Rich text draws links in its own blue: the system's highlight colour is given inline.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::RichText);
    Label1->setText(QStringLiteral("<a href=\"%1\" style=\"color: %3\">%2</a>")
                        .arg(QString::fromLatin1(kMakerPageAddress).toHtmlEscaped(), LinkCaption().toHtmlEscaped(),
                             palette().color(QPalette::Highlight).name()));
    Label1->setAccessibleName(LinkCaption());
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setFocusPolicy(Qt::TabFocus);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);

    const LayoutScale scale(font(), FitsOf(this, AboutWindowGeometry()));
    PlaceControls(this, AboutWindowGeometry(), scale);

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
