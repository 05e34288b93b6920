/*
 * Holds the English and French captions of the main window's controls and puts them on screen.
 * ApplyCaptions goes through kCaptionTable, finds each control by its object name, picks the text
 * with CaptionFor and hands it to SetCaption, which calls the setter that fits the control's
 * class. CaptionOf is the way back, from a control to its text.
 */
#include "Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTextDocumentFragment>

// The first column must equal the control's object name exactly. The "&" marks the letter used as
// keyboard shortcut. The array's size is fixed, so a new row needs a new count here and in the
// header.
const std::array<CaptionRow, 16> kCaptionTable = {{
    {"Frame4", "Zindle Number:", "Numéro Zindle:"},
    {"Frame1", "Game Loaded:", "ROM chargée:"},
    {"Open1", "Open", "Ouvrir"},
    {"Save", "Save", "Sauvegarder"},
    {"mnuFile", "&File", "&Fichier"},
    {"mnuFileOpen", "&Open...", "&Ouvrir..."},
    {"mnuFileSave", "&Save", "&Sauvegarder"},
    {"mnuFileExit", "E&xit", "&Quitter"},
    {"mnuHelp", "&Help", "&Aide"},
    {"mnuHelpmnuread", "&Read Me!", "&Lisez-moi"},
    {"mnuHelpMnuLan", "&Language", "&Langage"},
    {"engLan", "&English", "&Anglais"},
    {"FrLan", "&French", "&Français"},
    {"mnuHelpAbout", "&About", "&A propos"},
    {"Label1", "National/Regional:", "National/Régional:"},
    {"Label2", "?????:", "?????:"},
}};

const char* CaptionFor(const CaptionRow& row, InterfaceLanguage language)
{
    return language == InterfaceLanguage::French ? row.french : row.english;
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
    // Rich text is reduced to what the reader sees, without its tags. A control of another class
    // gives an empty string.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text();
    return {};
}

namespace {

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

void ApplyCaptions(QObject* window, InterfaceLanguage language)
{
    // A row without a matching control is skipped silently. findChild searches all levels below
    // window, but not window itself.
    for (const CaptionRow& row : kCaptionTable)
        if (QObject* control = window->findChild<QObject*>(QLatin1String(row.control)))
            SetCaption(control, QString::fromUtf8(CaptionFor(row, language)));
}
