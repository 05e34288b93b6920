#pragma once

#include <QByteArray>
#include <QString>

// Whole-file helpers: every test checks the complete file after it ran.
QByteArray ReadWholeFile(const QString& path);
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
// The same for a journal as the program makes one: readable and writable by its owner only.
bool WritePrivateFile(const QString& path, const QByteArray& bytes);

#ifndef _WIN32
// Everything a pipe's other end writes, until it closes; the descriptor is closed after.
QByteArray ReadUntilClosed(int fd);
#endif

// A readable account of where two byte arrays differ (the first few offsets), empty when equal.
QString DescribeDifferences(const QByteArray& expected, const QByteArray& actual);

// Fails the test with an account of the differences when the bytes are not the expected ones.
#define VERIFY_SAME_BYTES(expected, actual)                                              \
    do {                                                                                 \
        const QByteArray expectedBytes_ = (expected);                                    \
        const QByteArray actualBytes_ = (actual);                                        \
        if (actualBytes_ != expectedBytes_)                                              \
            QFAIL(qPrintable(DescribeDifferences(expectedBytes_, actualBytes_)));        \
    } while (false)

// Encodes ASCII letters, digits and spaces in the games' Western set, for readable fixtures.
QByteArray EncodeWestern(const char* ascii);

// Makes a file read-only for as long as it lives: write permission removed and, for root
// (whom permissions do not stop), the immutable attribute set. Effective() tells whether
// the file can no longer be opened for writing here.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Effective() const;

private:
    QString path_;
    bool immutable_ = false;
};
