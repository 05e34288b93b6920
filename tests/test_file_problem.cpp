/*
 * Checks the sentences DescribeFileProblem makes from a FileProblem, first in English and then in
 * French. Qt Test runs the check once for each data row, and a row pairs a kind and an error
 * number with both sentences expected. The English comparison has to come first, because the
 * French catalogue is put in place between the two and changes what the same call returns. No
 * window or event loop is involved, so the program runs without an application object.
 */
#include <QTest>

#include <cerrno>
#include <system_error>

#include "cli/MessageLanguage.h"
#include "files/FileProblem.h"
#include "messages/Translation.h"

// The reason a file operation failed, as the companion words it: in English without a catalogue,
// in French with the French one; the system's own text stays as the system gives it.
class FileProblemTest : public QObject {
    Q_OBJECT
private slots:
    void reasonOfEachKind_data();
    void reasonOfEachKind();
};

// Makes the enum known to Qt's meta types, through which addColumn and QFETCH store and fetch the
// values of a row. The macro has to stand outside any class or namespace.
Q_DECLARE_METATYPE(FileProblem::Kind)

void FileProblemTest::reasonOfEachKind_data()
{
    QTest::addColumn<FileProblem::Kind>("kind");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    using K = FileProblem::Kind;
    // Asked of the C++ library at run time, since the wording of an error number differs between
    // systems; a fixed string would tie the rows to one of them.
    const QString noSpace = QString::fromStdString(std::generic_category().message(ENOSPC));
    const QString noLocks = QString::fromStdString(std::generic_category().message(ENOLCK));
    // Rows with error number 0 expect a sentence that comes from the kind alone.
    QTest::newRow("none") << K::None << 0 << "no problem" << QStringLiteral("aucun problème");
    QTest::newRow("system") << K::System << ENOSPC << noSpace << noSpace;
    QTest::newRow("not a regular file") << K::NotRegularFile << 0 << "not a regular file"
                                        << QStringLiteral("ce n'est pas un fichier ordinaire");
    QTest::newRow("too large") << K::TooLarge << 0 << "the file is too large" << QStringLiteral("le fichier est trop grand");
    QTest::newRow("outside the file") << K::OutsideFile << 0 << "the file ends before the bytes asked for"
                                      << QStringLiteral("le fichier se termine avant les octets demandés");
    QTest::newRow("busy") << K::Busy << 0 << "another program is writing to it" << QStringLiteral("un autre programme y écrit");
    QTest::newRow("pending journal") << K::PendingJournal << 0 << "an interrupted write to it must be undone first"
                                     << QStringLiteral("une écriture interrompue doit d'abord être annulée");
    QTest::newRow("link loop") << K::LinkLoop << 0 << "its symbolic links lead round in a circle"
                               << QStringLiteral("ses liens symboliques tournent en rond");
    QTest::newRow("untrusted link")
        << K::UntrustedLink << 0 << "it goes through a symbolic link of another user, which is never followed where that user could not write"
        << QStringLiteral("il passe par un lien symbolique d'un autre utilisateur, qui n'est jamais suivi là où cet utilisateur ne pourrait pas écrire");
    QTest::newRow("changed meanwhile")
        << K::ChangedMeanwhile << 0 << "another program cut, grew or replaced the file during the write"
        << QStringLiteral("un autre programme a tronqué, agrandi ou remplacé le fichier pendant l'écriture");
    // Here the two sources are joined: the sentence is translated, while the system's text in the
    // brackets is the same in both columns.
    QTest::newRow("no locks") << K::NoLocks << ENOLCK << "its file system gives no locks (" + noLocks + ")"
                              << QStringLiteral("son système de fichiers ne donne pas de verrous (") + noLocks + ")";
    QTest::newRow("no journal place")
        << K::NoJournalPlace << ENOSPC << "its folder cannot take the journal that makes the write all or nothing (" + noSpace + ")"
        << QStringLiteral("son dossier ne peut pas recevoir le journal qui fait que l'écriture a lieu en entier ou pas du "
                          "tout (") + noSpace + ")";
    QTest::newRow("not private") << K::NotPrivate << 0 << "it belongs to another user, or others may open it"
                                 << QStringLiteral("il appartient à un autre utilisateur, ou d'autres peuvent l'ouvrir");
}

void FileProblemTest::reasonOfEachKind()
{
    QFETCH(FileProblem::Kind, kind);
    QFETCH(int, errorNumber);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const FileProblem problem{kind, errorNumber};
    QCOMPARE(QString::fromStdString(DescribeFileProblem(problem)), english);
    // Has to live until the second comparison is done, and no longer than this function: the next
    // row starts by expecting English again.
    const ScopedCatalogue inFrench(CatalogueOf(MessageLanguage::French));
    QCOMPARE(QString::fromStdString(DescribeFileProblem(problem)), french);
}

QTEST_APPLESS_MAIN(FileProblemTest)
#include "test_file_problem.moc"
