/*
 * Passes each failure on with the window active at that moment, decoding its description as UTF-8.
 */
#include "MessageBoxReporter.h"

#include <QApplication>

#include "widgets/MessageBox.h"

void MessageBoxReporter::Report(const Failure& failure)
{
    ShowMessageBox(QApplication::activeWindow(), QString::fromStdString(failure.description),
                   QStringLiteral("Error: %1").arg(failure.number));
}
