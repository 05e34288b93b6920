#include "frmAbout.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "Artwork.h"
#include "DesktopLauncher.h"
#include "LayoutScale.h"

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

    const LayoutScale scale(font(), {{LinkCaption(), 2775, 4},
                                     {kDisclaimer, 2655, 4},
                                     {QStringLiteral("Version: 1.1.0"), 4815, 4}});
    setFixedSize(scale.Pixels(5865), scale.Pixels(3870));

    const QColor black(Qt::black);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    scale.Place(cmdOK, 0, 3240, 5850, 585);

    lblDisclaimer = CreateLabel(this, "lblDisclaimer", kDisclaimer, black);
    scale.Place(lblDisclaimer, 1560, 2520, 2655, 345);
    lblVersion = CreateLabel(this, "lblVersion", QStringLiteral("Version: 1.1.0"),
                             palette().color(QPalette::WindowText));
    scale.Place(lblVersion, 330, 780, 4815, 225);
    lblTitle = CreateLabel(this, "lblTitle", QStringLiteral("Zindle Zodad Editor"), black);
    scale.Place(lblTitle, 330, 240, 4815, 480);
    lblDescription = CreateLabel(this, "lblDescription", kCredits, black);
    scale.Place(lblDescription, 360, 1125, 4575, 1170);
    // The etched separator.
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("lineSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    scale.Place(separator, 225, 2415, 5432, 45);

    // A link that Tab reaches after OK; Space or a click opens the page.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::RichText);
    Label1->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(QString::fromLatin1(kMakerPageAddress).toHtmlEscaped(), LinkCaption().toHtmlEscaped()));
    Label1->setAccessibleName(LinkCaption());
    Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label1->setFocusPolicy(Qt::TabFocus);
    QPalette linkPalette = Label1->palette();
    linkPalette.setColor(QPalette::Link, palette().color(QPalette::Highlight));
    Label1->setPalette(linkPalette);
    Label1->installEventFilter(this);
    connect(Label1, &QLabel::linkActivated, this, [this] { Label1_Click(); });
    scale.Place(Label1, 1560, 2880, 2775, 255);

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
