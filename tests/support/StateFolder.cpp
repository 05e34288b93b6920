#include "StateFolder.h"

#include <QDir>

#ifdef _WIN32
constexpr const char* kStateVariable = "LOCALAPPDATA";
#else
constexpr const char* kStateVariable = "XDG_STATE_HOME";
#endif

StateFolder::StateFolder() : before_(qgetenv(kStateVariable))
{
    qputenv(kStateVariable, QDir::toNativeSeparators(folder_.path()).toUtf8());
}

StateFolder::~StateFolder()
{
    qputenv(kStateVariable, before_);
}

QString StateFolder::HistoryPath() const
{
    return folder_.filePath(QStringLiteral("zindle-zodad"));
}
