// An edit changes the bytes of the file and nothing else of it, for real users of their own
// ids: its owner, group, mode, inode, links, ACL, extended attributes and flags stay, its
// write protection is never overridden, and it works wherever the user may write the file.
// The companion runs as a separate process under those ids, so the test needs root.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <random>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "writes/ImageFile.h"
#include "SyntheticRom.h"
#include "writes/WriteJournal.h"
#include "TestFiles.h"

namespace {

// Ids no account of the machine uses: the kernel needs no names for them.
constexpr uid_t kEditor = 61001;    // runs the companion
constexpr uid_t kOtherUser = 61002;  // owns some of the images
constexpr gid_t kEditorGroup = 61001;
constexpr gid_t kModders = 61010;    // a group both belong to
constexpr int kNoMountNamespace = 125;  // the child's status when it could not bind-mount

struct Run {
    int status = -1;
    QString err;
};

// Everything of a file but its bytes that an edit must keep.
struct Identity {
    struct stat status {};
    std::map<std::string, std::string> attributes;  // extended attributes, the ACL among them
    long flags = -1;                                 // chattr's flags, where the file system has them

    bool operator==(const Identity& other) const
    {
        return status.st_ino == other.status.st_ino && status.st_dev == other.status.st_dev
            && status.st_mode == other.status.st_mode && status.st_uid == other.status.st_uid
            && status.st_gid == other.status.st_gid && status.st_nlink == other.status.st_nlink
            && attributes == other.attributes && flags == other.flags;
    }
};

Identity IdentityOf(const QString& path)
{
    Identity identity;
    const QByteArray name = QFile::encodeName(path);
    ::stat(name.constData(), &identity.status);
    std::vector<char> names(static_cast<std::size_t>(std::max<ssize_t>(::listxattr(name.constData(), nullptr, 0), 0)));
    if (!names.empty())
        names.resize(static_cast<std::size_t>(std::max<ssize_t>(::listxattr(name.constData(), names.data(), names.size()), 0)));
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        std::string value(4096, '\0');
        const ssize_t length = ::getxattr(name.constData(), &names[at], value.data(), value.size());
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
        identity.attributes[&names[at]] = value;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (::ioctl(fd, FS_IOC_GETFLAGS, &identity.flags) != 0)
            identity.flags = -1;
        ::close(fd);
    }
    return identity;
}

QString Describe(const Identity& identity)
{
    return QStringLiteral("inode %1, mode %2, owner %3:%4, %5 links, %6 attributes, flags %7")
        .arg(identity.status.st_ino)
        .arg(identity.status.st_mode, 0, 8)
        .arg(identity.status.st_uid)
        .arg(identity.status.st_gid)
        .arg(identity.status.st_nlink)
        .arg(identity.attributes.size())
        .arg(identity.flags, 0, 16);
}

// A POSIX access ACL in the kernel's own form: the owner, one more user and the mask may read
// and write, the group may read.
std::string AclGivingWriteTo(uid_t user)
{
    std::string acl;
    auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // version
    const struct { std::uint16_t tag; std::uint16_t permissions; std::uint32_t id; } entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, 6, user}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return acl;
}

bool Chown(const QString& path, uid_t user, gid_t group)
{
    return ::chown(QFile::encodeName(path).constData(), user, group) == 0;
}

bool Chmod(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool Lchown(const QString& path, uid_t user, gid_t group)
{
    return ::lchown(QFile::encodeName(path).constData(), user, group) == 0;
}

// A journal that would undo the image's list2 entries of the first creatures into chosen bytes,
// were it trusted: every entry's "new" bytes are what the image holds.
QByteArray JournalAgainst(const SyntheticRom& rom, int entries, quint16 chosen)
{
    JournalRecord record;
    record.gameCode = std::string(rom.Game().code);
    for (int i = 0; i < entries; ++i) {
        const std::int32_t offset = List2EntryOffset(rom.Game(), i);
        record.entries.push_back({offset,
                                  {static_cast<std::uint8_t>(chosen & 0xFF), static_cast<std::uint8_t>(chosen >> 8)},
                                  {static_cast<std::uint8_t>(rom.Bytes()[offset]), static_cast<std::uint8_t>(rom.Bytes()[offset + 1])}});
    }
    return QByteArray::fromStdString(EncodeJournal(record));
}

QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

class FileIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void editKeepsTheFile_data();
    void editKeepsTheFile();
    void othersCannotTurnAJournalAgainstTheUser_data();
    void othersCannotTurnAJournalAgainstTheUser();
    void journalsOfAnotherUserNeverChangeTheImage();
    void copiesGrantNothing_data();
    void copiesGrantNothing();
    void outputsGoOnlyWhereTheirLinksOwnersCouldWrite_data();
    void outputsGoOnlyWhereTheirLinksOwnersCouldWrite();
    void historiesOfOthersAreNeverUsed_data();
    void historiesOfOthersAreNeverUsed();

private:
    // Runs the companion as the editor (a member of the modders), optionally with bindSource
    // mounted on bindTarget in a mount namespace of its own.
    Run RunAsEditor(const QStringList& arguments, const QString& bindSource = {}, const QString& bindTarget = {}) const
    {
        return RunAs(kEditor, arguments, bindSource, bindTarget);
    }
    // The same as any of the test's users (root: the test's own ids).
    Run RunAs(uid_t user, const QStringList& arguments, const QString& bindSource = {}, const QString& bindTarget = {}) const;
    QString Path(const QString& name) const { return folder_->filePath(name); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QTemporaryDir> programFolder_;
    QString program_;
    QString state_;
};

void FileIdentityTest::init()
{
    if (::geteuid() != 0)
        QSKIP("acts as users of other ids, which takes root (CI runs it as root)");
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(Chmod(folder_->path(), 0755));
    // A copy of the companion that the editor may run wherever the build lies (under /root, say).
    programFolder_ = std::make_unique<QTemporaryDir>();
    program_ = programFolder_->filePath(QStringLiteral("zindle-zodad"));
    QVERIFY(Chmod(programFolder_->path(), 0755) && QFile::copy(QStringLiteral(ZZE_COMPANION), program_) && Chmod(program_, 0755));
    state_ = Path(QStringLiteral("editor-state"));
    QVERIFY(QDir().mkpath(state_) && Chown(state_, kEditor, kEditorGroup) && Chmod(state_, 0700));
}

Run FileIdentityTest::RunAs(uid_t user, const QStringList& arguments, const QString& bindSource, const QString& bindTarget) const
{
    std::vector<QByteArray> words{QFile::encodeName(program_)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray state = QFile::encodeName(state_);
    const QByteArray source = QFile::encodeName(bindSource);
    const QByteArray target = QFile::encodeName(bindTarget);

    int errors[2];
    if (::pipe(errors) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errors[1], 2);
        ::close(errors[0]);
        if (!source.isEmpty()
            && (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0))
            ::_exit(kNoMountNamespace);
        const gid_t groups[] = {kModders};
        if (user != 0 && (::setgroups(1, groups) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(126);
        ::setenv("HOME", state.constData(), 1);
        ::setenv("XDG_STATE_HOME", state.constData(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    const QByteArray err = ReadUntilClosed(errors[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(err)};
}

void FileIdentityTest::editKeepsTheFile_data()
{
    QTest::addColumn<QString>("situation");
    for (const char* situation : {"read-only file", "another user's file in a shared folder", "ACL and extended attribute",
                                  "file flags", "hard link", "read-only folder", "sticky folder", "255-byte name",
                                  "bind-mounted file"})
        QTest::newRow(situation) << QString::fromLatin1(situation);
}

void FileIdentityTest::editKeepsTheFile()
{
    QFETCH(QString, situation);
    const SyntheticRom rom(*LookUpGame("BPEE"));
    QString folder = Path(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(folder));
    QString image = folder + QStringLiteral("/game.gba");
    QString secondName;  // another name of the image that must see the edit
    QString bindSource;
    mode_t folderMode = 0777;
    gid_t folderGroup = 0;

    if (situation == QLatin1String("255-byte name"))
        image = folder + QLatin1Char('/') + QString(251, QLatin1Char('n')) + QStringLiteral(".gba");
    QVERIFY(rom.WriteTo(image));
    QVERIFY(Chown(image, kEditor, kEditorGroup) && Chmod(image, 0644));

    if (situation == QLatin1String("read-only file")) {
        QVERIFY(Chmod(image, 0444));
    } else if (situation == QLatin1String("another user's file in a shared folder")) {
        folderMode = 02775;
        folderGroup = kModders;
        QVERIFY(Chown(image, kOtherUser, kModders) && Chmod(image, 0660));
    } else if (situation == QLatin1String("ACL and extended attribute")) {
        const std::string acl = AclGivingWriteTo(kOtherUser);
        const QByteArray name = QFile::encodeName(image);
        if (::setxattr(name.constData(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0
            || ::setxattr(name.constData(), "user.origin", "clean dump", 10, 0) != 0)
            QSKIP("this file system keeps no ACLs or extended attributes");
    } else if (situation == QLatin1String("file flags")) {
        const int fd = ::open(QFile::encodeName(image).constData(), O_RDONLY | O_CLOEXEC);
        long flags = 0;
        const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                      && (flags |= FS_NODUMP_FL | FS_NOATIME_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        ::close(fd);
        if (!set)
            QSKIP("this file system keeps no file flags");
    } else if (situation == QLatin1String("hard link")) {
        secondName = Path(QStringLiteral("elsewhere.gba"));
        QCOMPARE(::link(QFile::encodeName(image).constData(), QFile::encodeName(secondName).constData()), 0);
    } else if (situation == QLatin1String("read-only folder")) {
        folderMode = 0555;
        QVERIFY(Chown(image, 0, 0) && Chmod(image, 0666));
    } else if (situation == QLatin1String("sticky folder")) {
        folderMode = 01777;
        QVERIFY(Chown(image, kOtherUser, kOtherUser) && Chmod(image, 0666));
    } else if (situation == QLatin1String("bind-mounted file")) {
        bindSource = Path(QStringLiteral("mounted.gba"));
        QVERIFY(rom.WriteTo(bindSource) && Chown(bindSource, kEditor, kEditorGroup));
        secondName = bindSource;
    }
    QVERIFY(Chown(folder, 0, folderGroup) && Chmod(folder, folderMode));

    const QString edited = bindSource.isEmpty() ? image : bindSource;
    const Identity before = IdentityOf(edited);
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const Run run = RunAsEditor({"set", image, "001", "--list2", "7"}, bindSource, bindSource.isEmpty() ? QString() : image);
    if (run.status == kNoMountNamespace) {
        Chmod(folder, 0755);
        QSKIP("this machine gives no mount namespace for a bind mount");
    }
    const Identity after = IdentityOf(edited);
    QVERIFY2(after == before, qPrintable(Describe(before) + QStringLiteral(" became ") + Describe(after)));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
    Chmod(folder, 0755);  // for the temporary folder's removal

    if (situation == QLatin1String("read-only folder")) {
        // No journal can be made beside it, and nowhere else would every opener find one.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("%1: error: cannot write in place: its folder %2 cannot take the journal "
                                                 "that makes the write all or nothing (Permission denied); nothing was "
                                                 "changed (write into a copy instead: -o COPY)").arg(image, folder)),
                 qPrintable(run.err));
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(edited));
        return;
    }
    if (situation == QLatin1String("read-only file")) {
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("%1: error: cannot write: Permission denied (the file or its disk is "
                                                 "write-protected); nothing written").arg(image)),
                 qPrintable(run.err));
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(edited));
        return;
    }
    QVERIFY2(run.status == 0, qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(run.err)));
    // Names elsewhere would not find this write's journal: the edit says so.
    const bool namesElsewhere = !secondName.isEmpty();
    QCOMPARE(run.err.contains(QStringLiteral("%1: warning: this image also has names in other folders").arg(image)), namesElsewhere);
    SyntheticRom expected = rom;
    expected.SetList2(0, 7);
    VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(edited));
    if (!secondName.isEmpty())
        VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(secondName));
}

void FileIdentityTest::othersCannotTurnAJournalAgainstTheUser_data()
{
    QTest::addColumn<QString>("place");  // "sticky" (1777) or "group" (2775, the modders')
    QTest::addColumn<uid_t>("victim");
    QTest::addColumn<QString>("planted");  // what the other user leaves at the journal's name
    for (const char* planted : {"journal", "link to a journal", "junk", "fifo"})
        QTest::addRow("%s in a sticky folder", planted) << "sticky" << kEditor << QString::fromLatin1(planted);
    QTest::newRow("journal in a group folder, root the victim") << "group" << uid_t{0} << "journal";
    QTest::newRow("link in a group folder, root the victim") << "group" << uid_t{0} << "link to a journal";
}

// Another user who may read an image but could not have made the change leaves a journal (or
// a link, junk, a FIFO) at its journal's name: no read or edit of the image's owner applies it,
// follows it or blames an interrupted write for it; edits are refused with its owner named.
void FileIdentityTest::othersCannotTurnAJournalAgainstTheUser()
{
    QFETCH(QString, place);
    QFETCH(uid_t, victim);
    QFETCH(QString, planted);
    const SyntheticRom rom(*LookUpGame("AXVE"));
    const QString folder = Path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString image = folder + QStringLiteral("/game.gba");
    QVERIFY(rom.WriteTo(image) && Chown(image, victim, victim) && Chmod(image, 0644));
    const QString journal = folder + QStringLiteral("/.game.gba.zindle-journal");
    const QString elsewhere = Path(QStringLiteral("planted.journal"));
    QVERIFY(WriteWholeFile(elsewhere, JournalAgainst(rom, 3, 0x4141)) && Chown(elsewhere, kOtherUser, kOtherUser)
            && Chmod(elsewhere, 0600));
    if (planted == QLatin1String("journal"))
        QVERIFY(QFile::copy(elsewhere, journal) && Chown(journal, kOtherUser, kOtherUser) && Chmod(journal, 0600));
    else if (planted == QLatin1String("link to a journal"))
        QVERIFY(QFile::link(elsewhere, journal) && Lchown(journal, kOtherUser, kOtherUser));
    else if (planted == QLatin1String("junk"))
        QVERIFY(WriteWholeFile(journal, "\x01\x02") && Chown(journal, kOtherUser, kOtherUser) && Chmod(journal, 0600));
    else
        QVERIFY(::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0 && Chown(journal, kOtherUser, kOtherUser));
    QVERIFY(place == QLatin1String("sticky") ? Chown(folder, 0, 0) && Chmod(folder, 01777)
                                             : Chown(folder, 0, kModders) && Chmod(folder, 02775));
    const QStringList entries = Listing(folder);
    const QByteArray plantedBytes = ReadWholeFile(elsewhere);

    const Run read = RunAs(victim, {"get", image, "001"});
    const Run edit = RunAs(victim, {"set", image, "002", "--list2", "9"});
    Chmod(folder, 0755);
    QCOMPARE(read.status, 0);
    const QString named = QStringLiteral("%1: %3: this file, owned by %2, is where the journal of %4 goes, but it is no "
                                         "journal this program made for you; it was left alone and not applied")
                              .arg(journal, QString::number(kOtherUser));
    QVERIFY2(read.err.contains(named.arg(QStringLiteral("warning"), image)), qPrintable(read.err));
    QCOMPARE(edit.status, 1);
    QVERIFY2(edit.err.contains(named.arg(QStringLiteral("error"), image)) && !edit.err.contains(QStringLiteral("interrupted")),
             qPrintable(edit.err));
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(image));
    QCOMPARE(Listing(folder), entries);
    VERIFY_SAME_BYTES(plantedBytes, ReadWholeFile(elsewhere));
}

// Journals crafted at random by another user, with any entries and any identity, never change
// the image, whether it is opened to read or to edit; the same journal of the caller's own does.
void FileIdentityTest::journalsOfAnotherUserNeverChangeTheImage()
{
    const SyntheticRom rom(*LookUpGame("BPRE"));
    const QString image = Path(QStringLiteral("game.gba"));
    const QString journal = Path(QStringLiteral(".game.gba.zindle-journal"));
    std::mt19937 random(20261224);
    for (int round = 0; round < 200; ++round) {
        QVERIFY(rom.WriteTo(image) && Chown(image, 0, 0) && Chmod(image, 0644));
        QByteArray bytes = JournalAgainst(rom, 1 + int(random() % 40), static_cast<quint16>(random()));
        if (round % 3 == 1)
            bytes[int(random() % bytes.size())] = static_cast<char>(random());  // torn or damaged
        if (round % 3 == 2)
            bytes = QByteArray::fromStdString(std::string(1 + random() % 100, static_cast<char>(random())));
        const mode_t modes[] = {0600, 0644, 0666, 0400};
        QVERIFY(WriteWholeFile(journal, bytes) && Chown(journal, kOtherUser, kOtherUser) && Chmod(journal, modes[round % 4]));
        for (const ImageFile::Use use : {ImageFile::Use::Read, ImageFile::Use::Edit}) {
            const ImageFile opened(image.toStdString(), use);
            QCOMPARE(opened.IsOpen(), use == ImageFile::Use::Read);
        }
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(image));
        VERIFY_SAME_BYTES(bytes, ReadWholeFile(journal));
    }
    // The case is not empty: made by the caller, such a journal is applied.
    QVERIFY(WriteWholeFile(journal, JournalAgainst(rom, 3, 0x4141)) && Chown(journal, 0, 0) && Chmod(journal, 0600));
    QVERIFY(ImageFile(image.toStdString(), ImageFile::Use::Read).IsOpen());
    QVERIFY(ReadWholeFile(image) != rom.Bytes());
    QVERIFY(!QFile::exists(journal));
}

void FileIdentityTest::historiesOfOthersAreNeverUsed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("root, given the editor's state folder") << "root";
    QTest::newRow("another user's file in the editor's folder") << "owned";
    QTest::newRow("a link in the editor's folder") << "link";
}

// The editor's record of a write matches the image byte for byte; still, a history that is
// not the caller's own is never read, nor written into.
void FileIdentityTest::historiesOfOthersAreNeverUsed()
{
    QFETCH(QString, how);
    const QString folder = Path(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(folder) && Chown(folder, kEditor, kEditorGroup) && Chmod(folder, 0755));
    const QString image = folder + QStringLiteral("/game.gba");
    const SyntheticRom rom(*LookUpGame("AXVE"));
    QVERIFY(rom.WriteTo(image) && Chown(image, kEditor, kEditorGroup) && Chmod(image, 0644));
    QCOMPARE(RunAsEditor({"set", image, "001", "--list2", "7"}).status, 0);
    const QString history = state_ + QStringLiteral("/zindle-zodad");
    const QStringList files = QDir(history).entryList({QStringLiteral("*.history")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QString record = history + QLatin1Char('/') + files.front();
    const QByteArray recorded = ReadWholeFile(record);
    const QByteArray written = ReadWholeFile(image);

    if (how == QLatin1String("root")) {
        // sudo that keeps the caller's environment: root's writes never use the editor's history.
        const Run undo = RunAs(0, {"undo", image});
        QCOMPARE(undo.status, 1);
        QVERIFY2(undo.err.contains(QStringLiteral("belongs to another user, or others may open it")), qPrintable(undo.err));
        const Run set = RunAs(0, {"set", image, "002", "--list2", "8"});
        QCOMPARE(set.status, 0);
        QVERIFY2(set.err.contains(QStringLiteral("written, but the write is not in the history")), qPrintable(set.err));
        VERIFY_SAME_BYTES(WithEntry(written, List2EntryOffset(rom.Game(), 1), 8), ReadWholeFile(image));
        QCOMPARE(QDir(history).entryList(QDir::Files), QStringList({files.front(), "history.lock"}));
        // Where the editor has no history yet, root makes none in the editor's folder.
        const QString aside = Path(QStringLiteral("aside"));
        QVERIFY(QFile::rename(history, aside));
        QCOMPARE(RunAs(0, {"set", image, "003", "--list2", "9"}).status, 0);
        QCOMPARE(QDir(state_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(QFile::rename(aside, history));
    } else {
        if (how == QLatin1String("owned")) {
            QVERIFY(Chown(record, kOtherUser, kOtherUser));
        } else {
            const QString elsewhere = Path(QStringLiteral("elsewhere.history"));
            QVERIFY(QFile::rename(record, elsewhere) && Chown(elsewhere, kEditor, kEditorGroup));
            QVERIFY(QFile::link(elsewhere, record));
            record = elsewhere;
        }
        const Run shown = RunAsEditor({"history", image});
        QCOMPARE(shown.status, 0);
        // One's own link is told as a link, never as another user's file.
        QVERIFY2(shown.err.contains(how == QLatin1String("owned") ? QStringLiteral("or open to others, is not read")
                                                                  : QStringLiteral("is a link or no regular file, and is not read")),
                 qPrintable(shown.err));
        const Run undo = RunAsEditor({"undo", image});
        QCOMPARE(undo.status, 1);
        QVERIFY2(undo.err.contains(QStringLiteral("no write of this image is recorded")), qPrintable(undo.err));
        VERIFY_SAME_BYTES(written, ReadWholeFile(image));
    }
    VERIFY_SAME_BYTES(recorded, ReadWholeFile(record));
}

void FileIdentityTest::copiesGrantNothing_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("expected");  // the message, or the copy's mode in octal
    QTest::newRow("import -o from a setuid image") << QStringList{"import", "IMAGE", "CSV", "-o", "DIR/copy.gba"} << "755";
    QTest::newRow("export -o through another user's link")
        << QStringList{"export", "IMAGE", "-o", "DIR/new.csv"}
        << "DIR/new.csv: error: cannot write: it goes through a symbolic link of another user, which is never followed where that user could not write";
    QTest::newRow("import -o through another user's link")
        << QStringList{"import", "IMAGE", "CSV", "-o", "DIR/new.csv"}
        << "DIR/new.csv: error: cannot write: it goes through a symbolic link of another user, which is never followed where that user could not write";
}

// Root's copies in a sticky folder: the copy never keeps setuid or setgid bits, and another
// user's link at the output's name is never followed onto a file only root may write.
void FileIdentityTest::copiesGrantNothing()
{
    QFETCH(QStringList, command);
    QFETCH(QString, expected);
    const SyntheticRom rom(*LookUpGame("AXVE"));
    const QString folder = Path(QStringLiteral("sticky"));
    QVERIFY(QDir().mkpath(folder) && Chmod(folder, 01777));
    const QString image = folder + QStringLiteral("/game.gba");
    QVERIFY(rom.WriteTo(image) && Chown(image, kOtherUser, kOtherUser) && Chmod(image, 06755));
    const QString csv = folder + QStringLiteral("/numbers.csv");
    QVERIFY(WriteWholeFile(csv, "number,name,list2,list3\n001,MonAa,5,900\n"));
    const QString secret = Path(QStringLiteral("secret"));
    QVERIFY(WriteWholeFile(secret, "only root may read this\n") && Chmod(secret, 0600));
    QVERIFY(QFile::link(secret, folder + QStringLiteral("/new.csv")) && Lchown(folder + QStringLiteral("/new.csv"), kOtherUser, kOtherUser));

    QStringList arguments;
    for (const QString& word : command)
        arguments << QString(word).replace(QLatin1String("IMAGE"), image).replace(QLatin1String("CSV"), csv).replace(QLatin1String("DIR"), folder);
    const QStringList entries = Listing(folder);
    const Run run = RunAs(0, arguments);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(image));
    QCOMPARE(ReadWholeFile(secret), QByteArray("only root may read this\n"));
    if (expected.contains(QLatin1Char(' '))) {
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QString(expected).replace(QLatin1String("DIR"), folder)), qPrintable(run.err));
        QCOMPARE(Listing(folder), entries);
        return;
    }
    QVERIFY2(run.status == 0, qPrintable(run.err));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(folder + QStringLiteral("/copy.gba")).constData(), &status), 0);
    QCOMPARE(QString::number(status.st_mode & 07777, 8), expected);
}

void FileIdentityTest::outputsGoOnlyWhereTheirLinksOwnersCouldWrite_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("output");    // where -o points: OWN/ a folder of the other user's, STICKY/ a shared one
    QTest::addColumn<QString>("told");      // empty: written, the output keeping its mode
    const QString link = QStringLiteral("cannot write: it goes through a symbolic link of another user");
    const QStringList set = {"set", "IMAGE", "001", "--list2", "5", "-o"};
    const QStringList patch = {"patch", "IMAGE", "--from", "BASE", "-o"};
    QTest::newRow("set -o: their link, in their folder, to root's file") << set << "OWN/copy.gba" << link;
    QTest::newRow("patch -o: their link, in their folder, to root's file") << patch << "OWN/out.bps" << link;
    QTest::newRow("patch -o: their link to root's folder, in a sticky one") << patch << "STICKY/private/new.bps" << link;
    QTest::newRow("apply -o: their link to root's folder, in a sticky one")
        << QStringList{"apply", "PATCH", "IMAGE", "-o"} << "STICKY/private/whole.gba" << link;
    QTest::newRow("set -o through one's own link to their link in a sticky folder") << set << "CHAIN" << link;
    QTest::newRow("set -o onto root's write-protected file") << set << "PROTECTED" << "cannot write: Permission denied";
    QTest::newRow("patch -o through one's own link to the image's journal") << patch << "JOURNAL"
        << "is a file of the writes' own protocol";
    QTest::newRow("set -o onto one's own private file") << set << "PRIVATE" << QString();
}

// As root, -o follows a link of another user only where that user could have written: never
// to root's files, at the output's name or among its folders; an existing output keeps its
// permissions, and its write protection holds for root too.
void FileIdentityTest::outputsGoOnlyWhereTheirLinksOwnersCouldWrite()
{
    QFETCH(QStringList, command);
    QFETCH(QString, output);
    QFETCH(QString, told);
    const SyntheticRom rom(*LookUpGame("AXVE"));
    const QString image = Path(QStringLiteral("game.gba"));
    QVERIFY(rom.WriteTo(image));
    const QString base = Path(QStringLiteral("base.gba"));
    QVERIFY(WriteWholeFile(base, WithEntry(rom.Bytes(), 0x300, 7)));
    const QString patchFile = Path(QStringLiteral("changes.bps"));
    QCOMPARE(RunAs(0, {"patch", base, "--from", image, "-o", patchFile}).status, 0);
    const QString rootOnly = Path(QStringLiteral("root only"));
    QVERIFY(QDir().mkpath(rootOnly) && Chmod(rootOnly, 0700));
    const QString secret = rootOnly + QStringLiteral("/secret");
    QVERIFY(WriteWholeFile(secret, "only root may read this\n") && Chmod(secret, 0600));
    // The other user's own folder, with their link to root's file; a sticky folder with their link to root's folder.
    const QString own = Path(QStringLiteral("theirs"));
    QVERIFY(QDir().mkpath(own) && Chown(own, kOtherUser, kOtherUser));
    for (const QString& name : {QStringLiteral("copy.gba"), QStringLiteral("out.bps")})
        QVERIFY(QFile::link(secret, own + QLatin1Char('/') + name) && Lchown(own + QLatin1Char('/') + name, kOtherUser, kOtherUser));
    const QString sticky = Path(QStringLiteral("sticky"));
    QVERIFY(QDir().mkpath(sticky) && Chmod(sticky, 01777));
    QVERIFY(QFile::link(rootOnly, sticky + QStringLiteral("/private")) && Lchown(sticky + QStringLiteral("/private"), kOtherUser, kOtherUser));
    const QString protectedFile = Path(QStringLiteral("protected.gba"));
    QVERIFY(WriteWholeFile(protectedFile, "keep me\n") && Chmod(protectedFile, 0444));
    const QString privateFile = Path(QStringLiteral("private.gba"));
    QVERIFY(WriteWholeFile(privateFile, "mine\n") && Chmod(privateFile, 0600));
    const QString chain = Path(QStringLiteral("mine.gba"));  // root's own link, into theirs
    QVERIFY(QFile::link(sticky + QStringLiteral("/private/deep.gba"), chain));
    const QString journalLink = Path(QStringLiteral("journal.bps"));
    QVERIFY(QFile::link(Path(QStringLiteral(".game.gba.zindle-journal")), journalLink));

    const QString target = output == QLatin1String("PROTECTED") ? protectedFile
                         : output == QLatin1String("PRIVATE") ? privateFile
                         : output == QLatin1String("JOURNAL") ? journalLink
                         : output == QLatin1String("CHAIN")   ? chain
                                                              : QString(output).replace(QLatin1String("OWN"), own).replace(QLatin1String("STICKY"), sticky);
    QStringList arguments;
    for (const QString& word : command)
        arguments << QString(word).replace(QLatin1String("IMAGE"), image).replace(QLatin1String("BASE"), base).replace(QLatin1String("PATCH"), patchFile);
    arguments << target;
    const QByteArray protectedBefore = ReadWholeFile(protectedFile);
    const Run run = RunAs(0, arguments);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(image));
    QCOMPARE(ReadWholeFile(secret), QByteArray("only root may read this\n"));
    for (const char* made : {"/new.bps", "/whole.gba", "/deep.gba"})
        QVERIFY2(!QFile::exists(rootOnly + QLatin1String(made)), made);
    VERIFY_SAME_BYTES(protectedBefore, ReadWholeFile(protectedFile));
    QVERIFY(!QFile::exists(Path(QStringLiteral(".game.gba.zindle-journal"))));
    if (!told.isEmpty()) {
        QVERIFY2(run.status == 1 && run.err.contains(told), qPrintable(run.err));
        return;
    }
    QVERIFY2(run.status == 0, qPrintable(run.err));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(QString::number(status.st_mode & 07777, 8), QStringLiteral("600"));
}

QTEST_GUILESS_MAIN(FileIdentityTest)
#include "test_file_identity.moc"
