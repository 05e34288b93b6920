#include "WindowMessages.h"

QString TextOf(const WindowMessage& message, InterfaceLanguage language)
{
    return QString::fromUtf8(language == InterfaceLanguage::French ? message.french : message.english);
}

QString ReasonText(const FileProblem& problem, InterfaceLanguage language)
{
    const bool french = language == InterfaceLanguage::French;
    switch (problem.kind) {
    case FileProblem::Kind::NotRegularFile:
        return french ? QStringLiteral("ce n'est pas un fichier ordinaire") : QStringLiteral("not a regular file");
    case FileProblem::Kind::TooLarge:
        return french ? QStringLiteral("le fichier est trop grand") : QStringLiteral("the file is too large");
    case FileProblem::Kind::OutsideFile:
        return french ? QStringLiteral("le fichier se termine avant les octets demandés")
                      : QStringLiteral("the file ends before the bytes asked for");
    case FileProblem::Kind::Busy:
        return french ? QStringLiteral("un autre programme y écrit") : QStringLiteral("another program is writing to it");
    case FileProblem::Kind::PendingJournal:
        return french ? QStringLiteral("une écriture interrompue doit d'abord être annulée")
                      : QStringLiteral("an interrupted write to it must be undone first");
    case FileProblem::Kind::LinkLoop:
        return french ? QStringLiteral("ses liens symboliques tournent en rond")
                      : QStringLiteral("its symbolic links lead round in a circle");
    case FileProblem::Kind::None:
    case FileProblem::Kind::System:
        break;
    }
    // The system's own words, in the language the system speaks.
    return QString::fromStdString(DescribeFileProblem(problem));
}

QString ByteCount(std::int64_t bytes, InterfaceLanguage language)
{
    const QString hex = QString::number(bytes, 16).toUpper();
    return (language == InterfaceLanguage::French ? QStringLiteral("%1 octets (0x%2)") : QStringLiteral("%1 bytes (0x%2)"))
        .arg(bytes)
        .arg(hex);
}

QString HexWord(std::uint16_t value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
