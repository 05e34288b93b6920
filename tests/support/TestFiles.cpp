/*
 * Reads, writes and compares whole files for the tests, encodes fixture text and makes files
 * unwritable for a while. Failures come back as plain results, an empty array or false, and the
 * calling test must check them.
 */
#include "TestFiles.h"

#include <QFile>
#include <QProcess>

#ifndef _WIN32
#include <unistd.h>
#endif

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool WritePrivateFile(const QString& path, const QByteArray& bytes)
{
    return WriteWholeFile(path, bytes) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

#ifndef _WIN32
QByteArray ReadUntilClosed(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    // A result of 0 means the other end has closed and a negative one is an error; both end the
    // loop, and what was read so far is returned.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}
#endif

QString DescribeDifferences(const QByteArray& expected, const QByteArray& actual)
{
    QString account;
    if (expected.size() != actual.size())
        account += QStringLiteral("size %1 instead of %2; ").arg(actual.size()).arg(expected.size());
    int shown = 0;
    // Only the shared length is compared byte by byte, so when one array is the start of the
    // other, just the sizes are reported.
    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < common && shown < 8; ++i) {
        if (expected[i] != actual[i]) {
            account += QStringLiteral("0x%1: %2 instead of %3; ")
                           .arg(i, 0, 16)
                           .arg(static_cast<quint8>(actual[i]), 2, 16, QLatin1Char('0'))
                           .arg(static_cast<quint8>(expected[i]), 2, 16, QLatin1Char('0'));
            ++shown;
        }
    }
    return account;
}

QByteArray EncodeWestern(const char* ascii)
{
    QByteArray encoded;
    for (const char* c = ascii; *c; ++c) {
        // "Ab1" becomes BB D6 A2. Spaces and all other characters become 0x00, and no 0xFF end
        // mark is added, so callers append it where they need one.
        if (*c >= 'A' && *c <= 'Z')
            encoded += static_cast<char>(0xBB + (*c - 'A'));
        else if (*c >= 'a' && *c <= 'z')
            encoded += static_cast<char>(0xD5 + (*c - 'a'));
        else if (*c >= '0' && *c <= '9')
            encoded += static_cast<char>(0xA1 + (*c - '0'));
        else
            encoded += '\0';
    }
    return encoded;
}

ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // If the file still opens for writing, the attribute is tried; immutable_ records whether that
    // worked, so the destructor only undoes what was done.
    if (!Effective())
        immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    // The attribute must go first, because the permissions of an immutable file cannot be changed.
    if (immutable_)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool ReadOnlyFile::Effective() const
{
    QFile file(path_);
    // Opened without Truncate, so a probe that succeeds leaves the contents alone.
    return !file.open(QIODevice::ReadWrite);
}
