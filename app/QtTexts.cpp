#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QTranslator* FrenchQtTexts()
{
    static QTranslator* french = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
#ifdef _WIN32
        const bool loaded = translator->load(QStringLiteral(":/translations/qtbase_fr.qm"));
#else
        const bool loaded = translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
#endif
        // Without it (a system that lacks Qt's translations), Qt's texts stay English.
        return loaded ? translator : nullptr;
    }();
    return french;
}

} // namespace

void UseQtTexts(InterfaceLanguage language)
{
    // Installed at most once: Qt would keep a second copy after one removal.
    static bool installed = false;
    QTranslator* french = FrenchQtTexts();
    const bool wanted = language == InterfaceLanguage::French;
    if (!french || wanted == installed)
        return;
    installed = wanted;
    if (wanted)
        QCoreApplication::installTranslator(french);
    else
        QCoreApplication::removeTranslator(french);
}
