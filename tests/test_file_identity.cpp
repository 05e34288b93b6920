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
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "SyntheticRom.h"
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

} // namespace

class FileIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void editKeepsTheFile_data();
    void editKeepsTheFile();

private:
    // Runs the companion as the editor (a member of the modders), optionally with bindSource
    // mounted on bindTarget in a mount namespace of its own.
    Run RunAsEditor(const QStringList& arguments, const QString& bindSource = {}, const QString& bindTarget = {}) const;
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

Run FileIdentityTest::RunAsEditor(const QStringList& arguments, const QString& bindSource, const QString& bindTarget) const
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
        if (::setgroups(1, groups) != 0 || ::setgid(kEditorGroup) != 0 || ::setuid(kEditor) != 0)
            ::_exit(126);
        ::setenv("HOME", state.constData(), 1);
        ::setenv("XDG_STATE_HOME", state.constData(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    QByteArray err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, n);
    ::close(errors[0]);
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
    QCOMPARE(QDir(state_ + QStringLiteral("/zindle-zodad/journals")).entryList(QDir::Files | QDir::Hidden), QStringList());
    Chmod(folder, 0755);  // for the temporary folder's removal

    if (situation == QLatin1String("read-only file")) {
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("%1: error: cannot write: Permission denied (the file or its disk is "
                                                 "write-protected); nothing written").arg(image)),
                 qPrintable(run.err));
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(edited));
        return;
    }
    QVERIFY2(run.status == 0, qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(run.err)));
    SyntheticRom expected = rom;
    expected.SetList2(0, 7);
    VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(edited));
    if (!secondName.isEmpty())
        VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(secondName));
}

QTEST_GUILESS_MAIN(FileIdentityTest)
#include "test_file_identity.moc"
