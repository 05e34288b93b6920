/*
 * Turns the editor's arguments into either a ROM to open or a text and a status to end with, and
 * later hands the ROM to the window. Parsing prints and opens nothing: its caller acts on the
 * EditorArguments it fills, and the opening is a step of its own.
 */
#include "CommandLine.h"

#include <QFileInfo>

#include "frmMain.h"
#include "widgets/WhenOnScreen.h"

namespace {

const QString kUsage = QStringLiteral(
    "Usage: zindle-zodad-editor [ROM]\n"
    "Edits the two creature numbers of Tavrel GBA ROM images in a window.\n"
    "\n"
    "  ROM            a .gba image to open at start\n"
    "  -h, --help     show this help and end\n"
    "  --version      show the version and end\n"
    "\n"
    "For batch edits from a shell, see zindle-zodad --help.\n");

} // namespace

// An answer that ends the program returns before rom is set: "a.gba --help" gives romArgument 1
// and an empty rom.
EditorArguments ParseEditorArguments(const QStringList& arguments)
{
    EditorArguments parsed;
    QStringList roms;
    bool optionsEnded = false;
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (!optionsEnded && argument == QLatin1String("--")) {
            // From here on, "-" and names such as "-old.gba" count as ROMs.
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            parsed.out = kUsage;
            parsed.exitStatus = 0;
            return parsed;
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            parsed.out = QStringLiteral("zindle-zodad-editor " ZZE_VERSION "\n");
            parsed.exitStatus = 0;
            return parsed;
        } else if (!optionsEnded && argument == QLatin1String("-")) {
            parsed.err = QStringLiteral("zindle-zodad-editor: error: a ROM is edited in place, so it must be a file; "
                                        "standard input (\"-\") cannot be opened\n");
            parsed.exitStatus = 2;
            return parsed;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            parsed.err = QStringLiteral("zindle-zodad-editor: error: unknown option \"%1\" (zindle-zodad-editor --help)\n")
                             .arg(argument);
            parsed.exitStatus = 2;
            return parsed;
        } else if (!argument.isEmpty()) {
            // Empty arguments never get here, so the index kept is that of the first name with
            // text.
            if (roms.isEmpty())
                parsed.romArgument = static_cast<int>(at);
            roms << argument;
        }
    }
    // Not an error: exitStatus stays -1 and rom is still set. The two-string arg fills both
    // markers in one pass, so a "%2" within a file name stays as it is.
    if (roms.size() > 1)
        parsed.err = QStringLiteral("zindle-zodad-editor: the window edits one ROM at a time: opening \"%1\"; "
                                    "\"%2\" is left out\n")
                         .arg(roms.first(), roms.mid(1).join(QStringLiteral("\", \"")));
    if (!roms.isEmpty())
        parsed.rom = QFileInfo(roms.first()).absoluteFilePath();
    return parsed;
}

void OpenRomNamedOnCommandLine(frmMain& window, const QString& rom, const std::string& nativeRom)
{
    if (rom.isEmpty())
        return;
    // The call runs later, so it holds copies of both names but only a reference to the window,
    // which must still exist then.
    WhenOnScreen(window, [&window, rom, nativeRom] { window.OpenChosenFile(rom, nativeRom); });
}
