#include "frmAbout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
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
    scale_ = scale.Factor();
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
    Label1 = CreateLabel(this, "Label1", LinkCaption(), palette().color(QPalette::Highlight));
    Label1->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab after OK, so that the keyboard can open the page too.
    Label1->setFocusPolicy(Qt::TabFocus);
    Label1->installEventFilter(this);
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
    if (watched != Label1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        Label1_Click();
        return true;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Label1_Click();
            return true;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // The focused link is underlined, as links in a browser show their focus.
        QFont font = Label1->font();
        font.setUnderline(event->type() == QEvent::FocusIn);
        Label1->setFont(font);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The etched separator: a grey line with a white one a twip-row below.
    QPainter painter(this);
    const LayoutScale scale(scale_);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawLine(scale.Pixels(225), scale.Pixels(2430), scale.Pixels(5657), scale.Pixels(2430));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(scale.Pixels(240), scale.Pixels(2445) + 1, scale.Pixels(5657), scale.Pixels(2445) + 1);
}
