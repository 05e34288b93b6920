/*
 * Describes the main and About windows as tables of rows and builds, captions, measures and places
 * their controls from them. BuildControls comes first: it creates the controls and gives them the
 * object names by which the other functions find them through ControlNamed. FitsOf then collects
 * the texts that must fit, for working out a LayoutScale, and PlaceControls applies such a scale
 * to the rows' positions. ApplyCaptions can run whenever the language changes, once the controls
 * exist. A name that the table and the window do not share ends the program through qFatal.
 */
#include "ControlTable.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTextDocumentFragment>

#include "BannerWidget.h"
#include "EtchedLine.h"
#include "widgets/ListBox.h"
#include "widgets/TypeToFind.h"

namespace {

constexpr const char* kCredits =
    "Credits: thanks to the researcher who found the ROM table offsets and explained how to make the edit, "
    "the author of the hex-editing module, a fellow modder for inspiration and for answering questions, "
    "and the makers of another editing tool for their text module.";

} // namespace

// A parent's row must stand before the rows of its children, because BuildControls looks the
// parent up by name while it works down the table. The table is made on the first call and shared
// by later ones.
const ControlTable& MainWindowControls()
{
    using K = ControlKind;
    using R = CaptionRoom;
    // A null caption leaves the control's text alone, while "" sets an empty one, as for Frame2.
    // List1 has a room but no captions: its text to fit comes through the extra argument of
    // FitsOf.
    static const ControlTable table = {
        {"clientArea", K::Client, nullptr, 0, 0, 7230, 6060, R::None, nullptr, nullptr},
        {"Picture1", K::Picture, "clientArea", 0, 0, 7215, 1575, R::None, nullptr, nullptr},
        {"Frame3", K::Frame, "clientArea", 240, 1680, 2175, 3735, R::FrameTitle, "Tavrel:", "Tavrel:"},
        {"List1", K::List, "Frame3", 120, 240, 1935, 3375, R::ListItem, nullptr, nullptr},
        {"Frame4", K::Frame, "clientArea", 2760, 1680, 1695, 3735, R::FrameTitle, "Zindle Number:", "Numéro Zindle:"},
        {"Label1", K::Label, "Frame4", 120, 360, 1455, 255, R::Label, "National/Regional:", "National/Régional:"},
        {"List2", K::List, "Frame4", 120, 720, 1455, 1230, R::None, nullptr, nullptr},
        {"Label2", K::Label, "Frame4", 120, 2040, 1455, 375, R::Label, "?????:", "?????:"},
        {"List3", K::List, "Frame4", 120, 2400, 1455, 1230, R::None, nullptr, nullptr},
        {"Frame1", K::Frame, "clientArea", 4680, 1680, 2295, 1095, R::FrameTitle, "Game Loaded:", "ROM chargée:"},
        {"RomName", K::Label, "Frame1", 120, 360, 2055, 495, R::None, nullptr, nullptr},
        {"Open1", K::Button, "clientArea", 4680, 3000, 2295, 975, R::Button, "Open", "Ouvrir"},
        {"Save", K::Button, "clientArea", 4680, 4200, 2295, 975, R::Button, "Save", "Sauvegarder"},
        {"Frame2", K::Frame, "clientArea", 120, 5400, 6975, 615, R::None, "", ""},
        {"Label3", K::Label, "Frame2", 2160, 240, 2775, 255, R::Text, "By the Zindle Zodad team, 2026",
         "By the Zindle Zodad team, 2026"},
        {"mnuFile", K::Menu, nullptr, 0, 0, 0, 0, R::None, "&File", "&Fichier"},
        {"mnuFileOpen", K::MenuEntry, "mnuFile", 0, 0, 0, 0, R::None, "&Open...", "&Ouvrir..."},
        {"mnuFileBar0", K::MenuSeparator, "mnuFile", 0, 0, 0, 0, R::None, nullptr, nullptr},
        {"mnuFileSave", K::MenuEntry, "mnuFile", 0, 0, 0, 0, R::None, "&Save", "&Sauvegarder"},
        {"mnuFileBar1", K::MenuSeparator, "mnuFile", 0, 0, 0, 0, R::None, nullptr, nullptr},
        {"mnuFileExit", K::MenuEntry, "mnuFile", 0, 0, 0, 0, R::None, "E&xit", "&Quitter"},
        {"mnuHelp", K::Menu, nullptr, 0, 0, 0, 0, R::None, "&Help", "&Aide"},
        {"mnuHelpmnuread", K::MenuEntry, "mnuHelp", 0, 0, 0, 0, R::None, "&Read Me!", "&Lisez-moi"},
        {"mnuHelpMnuLan", K::Menu, "mnuHelp", 0, 0, 0, 0, R::None, "&Language", "&Langage"},
        {"engLan", K::MenuEntry, "mnuHelpMnuLan", 0, 0, 0, 0, R::None, "&English", "&Anglais"},
        {"FrLan", K::MenuEntry, "mnuHelpMnuLan", 0, 0, 0, 0, R::None, "&French", "&Français"},
        {"mnuHelpBar0", K::MenuSeparator, "mnuHelp", 0, 0, 0, 0, R::None, nullptr, nullptr},
        {"mnuHelpAbout", K::MenuEntry, "mnuHelp", 0, 0, 0, 0, R::None, "&About", "&A propos"},
    };
    return table;
}

// Each name must have a row with captions in both languages, or ApplyCaptions stops the program.
// Frame2, Frame3 and Label3 are left out because their text is the same in both.
const std::vector<const char*>& MainWindowCaptionOrder()
{
    static const std::vector<const char*> order = {
        "Frame4",      "Frame1",         "Open1",         "Save",   "mnuFile", "mnuFileOpen",  "mnuFileSave", "mnuFileExit",
        "mnuHelp",     "mnuHelpmnuread", "mnuHelpMnuLan", "engLan", "FrLan",   "mnuHelpAbout", "Label1",      "Label2",
    };
    return order;
}

// The About window speaks English in both interface languages.
const ControlTable& AboutWindowControls()
{
    using K = ControlKind;
    using R = CaptionRoom;
    // The frmAbout row stands for the window itself: BuildControls skips it and PlaceControls
    // takes the window's size from it, so the window must bear that object name. Label1 also
    // occurs in the main window's table, which does no harm since lookups stay within one window.
    static const ControlTable table = {
        {"frmAbout", K::Window, nullptr, 0, 0, 5865, 3870, R::None, nullptr, nullptr},
        {"cmdOK", K::Button, nullptr, 0, 3240, 5850, 585, R::Button, "OK", "OK"},
        {"lblDisclaimer", K::Label, nullptr, 1560, 2520, 2655, 345, R::Text, "Unofficial. Keep a backup.",
         "Unofficial. Keep a backup."},
        {"lblVersion", K::Label, nullptr, 330, 780, 4815, 225, R::Text, "Version: 1.1.0", "Version: 1.1.0"},
        {"lblTitle", K::Label, nullptr, 330, 240, 4815, 480, R::None, "Zindle Zodad Editor", "Zindle Zodad Editor"},
        {"lblDescription", K::Label, nullptr, 360, 1125, 4575, 1170, R::None, kCredits, kCredits},
        {"lineSeparator", K::Separator, nullptr, 225, 2430, 5432, 45, R::None, nullptr, nullptr},
        {"Label1", K::Link, nullptr, 1560, 2880, 2775, 255, R::Text, nullptr, nullptr},
    };
    return table;
}

// A language other than French gets the English text. The result may be null, so callers test it
// before use.
const char* CaptionFor(const ControlRow& row, InterfaceLanguage language)
{
    return language == InterfaceLanguage::French ? row.french : row.english;
}

// Returns a control or ends the program, so callers need no test for null. The window is compared
// first because findChild looks only at what lies below it.
QObject* ControlNamed(const QWidget* window, const char* name)
{
    if (window->objectName() == QLatin1String(name))
        return const_cast<QWidget*>(window);
    QObject* control = window->findChild<QObject*>(QLatin1String(name));
    if (!control)
        qFatal("the control %s of the window's table is missing", name);
    return control;
}

namespace {

// Makes the widget for one row, as a child of parent, which also owns it. BuildControls deals with
// windows and menus itself, so nullptr for those kinds does not reach it.
QWidget* NewWidget(ControlKind kind, QWidget* parent)
{
    switch (kind) {
    case ControlKind::Client:
        return new QWidget(parent);
    case ControlKind::Picture:
        return new BannerWidget(parent);
    case ControlKind::Frame: {
        auto* frame = new QGroupBox(parent);
        frame->setFocusPolicy(Qt::NoFocus);
        return frame;
    }
    case ControlKind::List: {
        auto* list = new TypeToFindList(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Items keep the order in which they are added.
        list->setSortingEnabled(false);
        list->setUniformItemSizes(true);
        KeepSelectionReadable(list);
        return list;
    }
    case ControlKind::Label:
    case ControlKind::Link: {
        auto* label = new QLabel(parent);
        // Plain text shows characters such as "<" as they are. The alignment is set because a
        // QLabel otherwise centres its text vertically.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(parent);
    case ControlKind::Separator:
        return new EtchedLine(parent);
    case ControlKind::Window:
    case ControlKind::Menu:
    case ControlKind::MenuEntry:
    case ControlKind::MenuSeparator:
        break;
    }
    return nullptr;
}

// Each class has its own setter; a control of another class, such as a list or the banner, is left
// as it is.
void SetCaption(QObject* control, const QString& caption)
{
    if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(caption);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
}

} // namespace

// Works in one pass, each row relying on the ones before it. mnuHelp is made first, mnuHelpMnuLan
// is then added to it as a submenu, and engLan finds that submenu by its name.
void BuildControls(QWidget* window, const ControlTable& table)
{
    for (const ControlRow& row : table) {
        // The window exists already; its row serves PlaceControls.
        if (row.kind == ControlKind::Window)
            continue;
        QObject* made = nullptr;
        if (row.kind == ControlKind::Menu || row.kind == ControlKind::MenuEntry || row.kind == ControlKind::MenuSeparator) {
            // ControlOf casts without checking the class, so the parent of a menu row must itself
            // be a Menu row. Entries and separators need such a parent, as they are added through
            // it; a Menu row without one goes to the menu bar.
            auto* parentMenu = row.parent ? ControlOf<QMenu>(window, row.parent) : nullptr;
            if (row.kind == ControlKind::Menu) {
                // A table with Menu or Client rows needs a QMainWindow, since the cast is not
                // checked either.
                QMenuBar* bar = static_cast<QMainWindow*>(window)->menuBar();
                made = parentMenu ? parentMenu->addMenu(QString()) : bar->addMenu(QString());
            } else if (row.kind == ControlKind::MenuEntry) {
                made = parentMenu->addAction(QString());
            } else {
                made = parentMenu->addSeparator();
            }
        } else {
            QWidget* parent = row.parent ? ControlOf<QWidget>(window, row.parent) : window;
            QWidget* widget = NewWidget(row.kind, parent);
            if (row.kind == ControlKind::Client)
                static_cast<QMainWindow*>(window)->setCentralWidget(widget);
            made = widget;
        }
        // The name must be set before the next row is read, as that row may give this control as
        // its parent.
        made->setObjectName(QLatin1String(row.name));
        if (row.english)
            SetCaption(made, QString::fromUtf8(row.english));
    }
}

QString CaptionOf(const QObject* control)
{
    if (const auto* menu = qobject_cast<const QMenu*>(control))
        return menu->title();
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    // Labels start out as plain text, but one switched to rich text later gives its visible words
    // here, without tags.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text();
    return {};
}

void ApplyCaptions(QWidget* window, const ControlTable& table, const std::vector<const char*>& order,
                   InterfaceLanguage language)
{
    for (const char* name : order) {
        // qstrcmp compares the letters; two equal literals may lie at different addresses, so
        // comparing the pointers would not do.
        const auto row = std::find_if(table.begin(), table.end(), [name](const ControlRow& r) { return qstrcmp(r.name, name) == 0; });
        // A wrong name or a missing caption is a mistake in the tables, so it stops the program
        // rather than leaving a control in the old language.
        if (row == table.end() || !CaptionFor(*row, language))
            qFatal("the caption table names %s, which the control table holds without captions", name);
        SetCaption(ControlNamed(window, row->name), QString::fromUtf8(CaptionFor(*row, language)));
    }
}

// Gives the room in pixels, whereas the widths in the tables are in twips.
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
        // The style decides how wide a scroll bar and a frame are. With a scroll bar of 16 and a
        // frame of 1, this gives 16 + 2 + 10 = 28.
        return style->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 10;
    }
    return 0;
}

// Taking both languages makes the result cover a later change of language. For Open1 in English
// the list is "Open", "Open", "Ouvrir", and becomes "Open", "Ouvrir".
QStringList TextsToFit(const QWidget* window, const ControlRow& row)
{
    QStringList texts{CaptionOf(ControlNamed(window, row.name))};
    for (const InterfaceLanguage language : {InterfaceLanguage::English, InterfaceLanguage::French})
        if (const char* caption = CaptionFor(row, language))
            texts << QString::fromUtf8(caption);
    // A null QString equals an empty one, so this removes every empty text, such as the one
    // CaptionOf gives for a list.
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// Produces one entry per text, not per control, each with the row's width in twips and its margin
// in pixels.
QVector<LayoutScale::Fit> FitsOf(const QWidget* window, const ControlTable& table,
                                 const QVector<QPair<const char*, QString>>& extra)
{
    QVector<LayoutScale::Fit> fits;
    for (const ControlRow& row : table) {
        if (row.room == CaptionRoom::None)
            continue;
        const int margin = RoomPixels(row.room, window->style());
        for (const QString& text : TextsToFit(window, row))
            fits.append({text, row.width, margin});
        // Names are compared by content. An extra text for a row with CaptionRoom::None has no
        // effect, since such rows were skipped above.
        for (const auto& [name, text] : extra)
            if (QLatin1String(name) == QLatin1String(row.name))
                fits.append({text, row.width, margin});
    }
    return fits;
}

// Positions count from the parent's corner, as setGeometry expects: List1 at (120, 240) in Frame3
// at (240, 1680) lies at (360, 1920) twips in the client area. Calling it again with another scale
// moves the same controls.
void PlaceControls(QWidget* window, const ControlTable& table, const LayoutScale& scale)
{
    for (const ControlRow& row : table) {
        // Menu rows hold zeros for their place; Qt arranges menus itself, and their entries are
        // not widgets.
        if (row.kind == ControlKind::Menu || row.kind == ControlKind::MenuEntry || row.kind == ControlKind::MenuSeparator)
            continue;
        const QRect rect = scale.Rect(row.left, row.top, row.width, row.height);
        auto* control = ControlOf<QWidget>(window, row.name);
        // Only the size is used for these two: the main window places its central widget itself,
        // and the window's own position is left alone. A fixed size also keeps the user from
        // resizing them.
        if (row.kind == ControlKind::Window || row.kind == ControlKind::Client)
            control->setFixedSize(rect.size());
        else
            control->setGeometry(rect);
    }
}
