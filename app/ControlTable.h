#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

#include "document/InterfaceLanguage.h"
#include "LayoutScale.h"

class QObject;
class QStyle;
class QWidget;

// What must be left around a control's caption for it to show whole.
enum class CaptionRoom {
    None,        // no caption to fit: a picture, a wrapped text, a number list
    FrameTitle,  // a frame's title, between its corners
    Button,      // a push button's caption, inside its bevel
    Label,       // a one-line label
    Text,        // a one-line text with a little air on each side
    ListItem,    // the widest item of a list, beside its scroll bar
};

enum class ControlKind {
    Window,         // the window itself: its size
    Client,         // the main window's client area
    Picture,        // the banner
    Frame,          // a captioned frame
    List,           // a list box
    Label,          // a plain, left-aligned text
    Button,         // a push button
    Separator,      // an etched line
    Link,           // a text the user clicks
    Menu,           // a menu of the menu bar, or of another menu
    MenuEntry,      // an entry of a menu
    MenuSeparator,  // a bar between a menu's entries
};

// One control of a window: its object name, its kind, the control it sits in (nullptr: the
// window, or for a menu the menu bar), its place in twips inside it, the room its caption
// needs, and its captions in both interface languages (nullptr: the program sets the text).
struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* parent;
    int left;
    int top;
    int width;
    int height;
    CaptionRoom room;
    const char* english;
    const char* french;
};
using ControlTable = std::vector<ControlRow>;

const ControlTable& MainWindowControls();
// The main window's captions that change with the language, in the order they are set.
const std::vector<const char*>& MainWindowCaptionOrder();
const ControlTable& AboutWindowControls();

const char* CaptionFor(const ControlRow& row, InterfaceLanguage language);

// Makes every control of the table in window, in the table's order, named and captioned in
// English; a row whose parent is missing is a fault of the table and stops the program.
void BuildControls(QWidget* window, const ControlTable& table);

// The control of the table named name; a name that is not there stops the program.
QObject* ControlNamed(const QWidget* window, const char* name);
template <typename Control>
Control* ControlOf(const QWidget* window, const char* name)
{
    return static_cast<Control*>(ControlNamed(window, name));
}

// The caption a control shows, whatever its kind, as plain text.
QString CaptionOf(const QObject* control);

// Sets the captions of the controls named in order, one after the other, from the table.
void ApplyCaptions(QWidget* window, const ControlTable& table, const std::vector<const char*>& order,
                   InterfaceLanguage language);

int RoomPixels(CaptionRoom room, const QStyle* style);

// The texts a control must hold: its caption now and its captions in both languages.
QStringList TextsToFit(const QWidget* window, const ControlRow& row);

// Every caption of the table, for the layout's one scale factor; extra adds texts a control
// must hold beyond its captions (the widest item of a list).
QVector<LayoutScale::Fit> FitsOf(const QWidget* window, const ControlTable& table,
                                 const QVector<QPair<const char*, QString>>& extra = {});

// Puts every control of the table where the table says, scaled.
void PlaceControls(QWidget* window, const ControlTable& table, const LayoutScale& scale);
