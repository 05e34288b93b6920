#include "WindowMessages.h"

#include <cerrno>

QString TextOf(const WindowMessage& message, InterfaceLanguage language)
{
    return QString::fromUtf8(language == InterfaceLanguage::French ? message.french : message.english);
}

namespace {

// The common reasons of the system in French; others keep the system's own words.
QString FrenchSystemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission refusée");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case ENAMETOOLONG:
        return QStringLiteral("nom de fichier trop long");
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("quota de disque dépassé");
#endif
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie du disque");
    default:
        return {};
    }
}

} // namespace

QString ReasonText(const FileProblem& problem, InterfaceLanguage language)
{
    const bool french = language == InterfaceLanguage::French;
    if (french && problem.kind == FileProblem::Kind::System)
        if (const QString reason = FrenchSystemReason(problem.errorNumber); !reason.isEmpty())
            return reason;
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
    case FileProblem::Kind::UntrustedLink:
        return french ? QStringLiteral("il passe par un lien symbolique d'un autre utilisateur, qui n'est jamais suivi là "
                                       "où cet utilisateur ne pourrait pas écrire")
                      : QStringLiteral("it goes through a symbolic link of another user, which is never followed where "
                                       "that user could not write");
    case FileProblem::Kind::MovesTables:
        return french ? QStringLiteral("l'écriture changerait l'endroit où le code du jeu lui-même dit que sont les tables")
                      : QStringLiteral("the write would change where the game's own code says the tables are");
    case FileProblem::Kind::ChangedMeanwhile:
        return french ? QStringLiteral("un autre programme a tronqué, agrandi ou remplacé le fichier pendant "
                                       "l'écriture ; ce qui avait été écrit a été annulé")
                      : QStringLiteral("another program cut, grew or replaced the file during the write; what was "
                                       "written was undone");
    case FileProblem::Kind::NoLocks:
        return (french ? QStringLiteral("son système de fichiers ne donne pas de verrous (%1)")
                       : QStringLiteral("its file system gives no locks (%1)"))
            .arg(ReasonText(FileProblem::System(problem.errorNumber), language));
    case FileProblem::Kind::NoJournalPlace:
        return (french ? QStringLiteral("son dossier ne peut pas recevoir le journal qui rend l'écriture sûre (%1) ; "
                                        "enregistrez une copie de l'image dans un dossier où vous pouvez écrire")
                       : QStringLiteral("its folder cannot take the journal that makes the write safe (%1); save a "
                                        "copy of the image in a folder you may write"))
            .arg(ReasonText(FileProblem::System(problem.errorNumber), language));
    case FileProblem::Kind::NotPrivate:
        return french ? QStringLiteral("il appartient à un autre utilisateur, ou d'autres peuvent l'ouvrir")
                      : QStringLiteral("it belongs to another user, or others may open it");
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
