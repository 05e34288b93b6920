#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// What one run of the companion printed and returned.
struct CompanionRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the companion in this process, with its output collected.
CompanionRun RunCompanionHere(const QStringList& arguments);
// The same with out as standard output, to test a stream that fails.
CompanionRun RunCompanionHere(const QStringList& arguments, std::ostream& out);
