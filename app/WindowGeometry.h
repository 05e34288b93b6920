#pragma once

#include <QStringList>
#include <QVector>

#include <vector>

#include "LayoutScale.h"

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

// One control of a window: its place in twips inside its parent, and the room its caption needs.
struct ControlGeometry {
    const char* control;  // the object name
    int left;
    int top;
    int width;
    int height;
    CaptionRoom room;
};
using GeometryTable = std::vector<ControlGeometry>;

const GeometryTable& MainWindowGeometry();
const GeometryTable& AboutWindowGeometry();

int RoomPixels(CaptionRoom room, const QStyle* style);

// The texts that must fit in a control: its caption now and in both interface languages.
QStringList TextsToFit(const QWidget* control);

// Every caption of the window's table, for the layout's one scale factor; extra adds texts
// a control must hold beyond its captions (the widest item of a list).
QVector<LayoutScale::Fit> FitsOf(const QWidget* window, const GeometryTable& table,
                                 const QVector<QPair<const char*, QString>>& extra = {});

// Puts every control of the table where the table says, scaled.
void PlaceControls(QWidget* window, const GeometryTable& table, const LayoutScale& scale);
