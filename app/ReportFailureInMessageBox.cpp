/*
 * Registers one handler that looks up the active window when a failure occurs, not when it is
 * installed.
 */
#include "ReportFailureInMessageBox.h"

#include <QApplication>

#include "FailureReporter.h"
#include "MessageBox.h"

void InstallMessageBoxReporter()
{
    InstallFailureReporter([](const Failure& failure) {
        ShowMessageBox(QApplication::activeWindow(), QString::fromStdString(failure.description),
                       QStringLiteral("Error: %1").arg(failure.number));
    });
}
