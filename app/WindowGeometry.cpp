/*
 * Holds both windows' layouts in twips and applies them in two passes. FitsOf first pairs each
 * captioned control with the texts it may show and the margin they need, so that a LayoutScale can
 * be built from them; PlaceControls then sizes and places the controls with that scale. Rows find
 * their widgets by object name, so a renamed widget silently drops out of both passes. Captions
 * and window style must be in place before FitsOf runs, as it reads them then.
 */
#include "WindowGeometry.h"

#include <QStyle>
#include <QWidget>

#include "Captions.h"

const GeometryTable& MainWindowGeometry()
{
    static const GeometryTable table = {
        {"clientArea", 0, 0, 7230, 6060, CaptionRoom::None},
        {"Picture1", 0, 0, 7215, 1575, CaptionRoom::None},
        {"Frame3", 240, 1680, 2175, 3735, CaptionRoom::FrameTitle},
        {"List1", 120, 240, 1935, 3375, CaptionRoom::ListItem},
        {"Frame4", 2760, 1680, 1695, 3735, CaptionRoom::FrameTitle},
        {"Label1", 120, 360, 1455, 255, CaptionRoom::Label},
        {"List2", 120, 720, 1455, 1230, CaptionRoom::None},
        {"Label2", 120, 2040, 1455, 375, CaptionRoom::Label},
        {"List3", 120, 2400, 1455, 1230, CaptionRoom::None},
        {"Frame1", 4680, 1680, 2295, 1095, CaptionRoom::FrameTitle},
        {"RomName", 120, 360, 2055, 495, CaptionRoom::None},
        {"Open1", 4680, 3000, 2295, 975, CaptionRoom::Button},
        {"Save", 4680, 4200, 2295, 975, CaptionRoom::Button},
        {"Frame2", 120, 5400, 6975, 615, CaptionRoom::None},
        {"Label3", 2160, 240, 2775, 255, CaptionRoom::Text},
    };
    return table;
}

const GeometryTable& AboutWindowGeometry()
{
    static const GeometryTable table = {
        {"frmAbout", 0, 0, 5865, 3870, CaptionRoom::None},
        {"cmdOK", 0, 3240, 5850, 585, CaptionRoom::Button},
        {"lblDisclaimer", 1560, 2520, 2655, 345, CaptionRoom::Text},
        {"lblVersion", 330, 780, 4815, 225, CaptionRoom::Text},
        {"lblTitle", 330, 240, 4815, 480, CaptionRoom::None},
        {"lblDescription", 360, 1125, 4575, 1170, CaptionRoom::None},
        {"lineSeparator", 225, 2415, 5432, 45, CaptionRoom::None},
        {"Label1", 1560, 2880, 2775, 255, CaptionRoom::Text},
    };
    return table;
}

int RoomPixels(CaptionRoom room, const QStyle* style)
{
    switch (room) {
    case CaptionRoom::None:
        return 0;
    case CaptionRoom::FrameTitle:
        return 16;
    case CaptionRoom::Button:
        return 12;
    case CaptionRoom::Label:
        return 2;
    case CaptionRoom::Text:
        return 4;
    case CaptionRoom::ListItem:
        // With a 16-pixel scroll bar and a 1-pixel frame this gives 16 + 2 + 10 = 28, so List1's
        // 1935 twips (129 pixels) leave 101 for its widest item at factor 1.
        return style->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 10;
    }
    return 0;
}

// The caption table is matched by object name alone. Both languages count, so that a later switch
// of language needs no new scale; empty texts are dropped, since they need no room.
QStringList TextsToFit(const QWidget* control)
{
    QStringList texts{CaptionOf(control)};
    for (const CaptionRow& row : kCaptionTable)
        if (control->objectName() == QLatin1String(row.control))
            for (const InterfaceLanguage language : {InterfaceLanguage::English, InterfaceLanguage::French})
                texts << QString::fromUtf8(CaptionFor(row, language));
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

namespace {

const QWidget* ControlOf(const QWidget* window, const char* name)
{
    return window->objectName() == QLatin1String(name) ? window : window->findChild<const QWidget*>(QLatin1String(name));
}

} // namespace

QVector<LayoutScale::Fit> FitsOf(const QWidget* window, const GeometryTable& table,
                                 const QVector<QPair<const char*, QString>>& extra)
{
    QVector<LayoutScale::Fit> fits;
    for (const ControlGeometry& row : table) {
        const QWidget* control = ControlOf(window, row.control);
        // A row marked None is skipped before extra is looked at, so an extra text only counts for
        // a control whose row asks for room.
        if (row.room == CaptionRoom::None || !control)
            continue;
        const int margin = RoomPixels(row.room, window->style());
        for (const QString& text : TextsToFit(control))
            fits.append({text, row.width, margin});
        for (const auto& [name, text] : extra)
            if (QLatin1String(name) == QLatin1String(row.control))
                fits.append({text, row.width, margin});
    }
    return fits;
}

void PlaceControls(QWidget* window, const GeometryTable& table, const LayoutScale& scale)
{
    for (const ControlGeometry& row : table) {
        const QRect rect = scale.Rect(row.left, row.top, row.width, row.height);
        // The window's own row fixes its size and leaves its position alone; findChild would not
        // find the window itself.
        if (window->objectName() == QLatin1String(row.control)) {
            window->setFixedSize(rect.size());
            continue;
        }
        if (auto* control = window->findChild<QWidget*>(QLatin1String(row.control))) {
            // Only the size of clientArea is set; its position is left as it is.
            if (QLatin1String(row.control) == QLatin1String("clientArea"))
                control->setFixedSize(rect.size());
            else
                control->setGeometry(rect);
        }
    }
}
