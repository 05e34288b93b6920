/*
 * Points the environment variable for user state at a temporary folder and restores the earlier
 * value at the end. The object must exist before the code under test reads the variable.
 */
#include "StateFolder.h"

#include <QDir>

#ifdef _WIN32
#include <cstdlib>

// The program reads the wide environment: it is set as the program reads it.
namespace {
QByteArray Variable()
{
    const wchar_t* value = _wgetenv(L"LOCALAPPDATA");
    return value ? QString::fromWCharArray(value).toUtf8() : QByteArray();
}
void SetVariable(const QByteArray& value)
{
    // An empty value removes the variable, so one that was unset before becomes unset again.
    _wputenv_s(L"LOCALAPPDATA", QString::fromUtf8(value).toStdWString().c_str());
}
} // namespace
#else
namespace {
QByteArray Variable()
{
    return qgetenv("XDG_STATE_HOME");
}
void SetVariable(const QByteArray& value)
{
    qputenv("XDG_STATE_HOME", value);
}
} // namespace
#endif

StateFolder::StateFolder() : before_(Variable())
{
    SetVariable(QDir::toNativeSeparators(folder_.path()).toUtf8());
}

StateFolder::~StateFolder()
{
    SetVariable(before_);
}

QString StateFolder::HistoryPath() const
{
    return folder_.filePath(QStringLiteral("zindle-zodad"));
}
