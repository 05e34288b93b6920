/*
 * Runs the companion inside the test's own process: it turns the Qt arguments into standard
 * strings, hands over string streams in place of real output, and returns status and text as one
 * record.
 */
#include "CompanionRun.h"

#include <sstream>
#include <string>
#include <vector>

#include "cli/Companion.h"

CompanionRun RunCompanionHere(const QStringList& arguments, std::ostream& out)
{
    std::vector<std::string> args;
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    std::ostringstream err;
    CompanionRun run;
    run.status = RunCompanion(args, out, err);
    run.err = QString::fromStdString(err.str());
    return run;
}

CompanionRun RunCompanionHere(const QStringList& arguments)
{
    // The overload below leaves run.out empty, since the stream belongs to its caller.
    std::ostringstream out;
    CompanionRun run = RunCompanionHere(arguments, out);
    run.out = QString::fromStdString(out.str());
    return run;
}
