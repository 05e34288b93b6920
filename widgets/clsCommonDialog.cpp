/*
 * Turns a title, a start folder and a bar-separated filter into a request for the current modal
 * UI, and keeps the chosen path as the next start.
 */
#include "clsCommonDialog.h"

#include "ModalUi.h"

QStringList clsCommonDialog::QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList nameFilters;
    // A closing bar leaves an empty last part without a partner, which the bound skips: "All Files
    // (*.*)|*.*|" splits into three parts and gives one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // "GBA ROMs (*.gba)" already names its patterns the way Qt reads them.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        nameFilters << (description.endsWith(shown) ? description : QStringLiteral("%1 %2").arg(description, shown));
    }
    return nameFilters;
}

QString clsCommonDialog::ShowOpen(QWidget* hwnd, const QString& Title, const QString& InitDir,
                                  const QString& Filter, const int& flags)
{
    OpenFileRequest request;
    request.owner = hwnd;
    request.title = Title;
    request.initialPath = InitDir.isEmpty() ? lastPath_ : InitDir;
    request.nameFilters = QtNameFilters(Filter);
    request.flags = flags;

    const QString chosen = CurrentModalUi().ChooseFileToOpen(request);
    // A cancelled dialog must not wipe the remembered path.
    if (!chosen.isEmpty())
        lastPath_ = chosen;
    return chosen;
}
