// Writes the program icon: render-icons OUTPUT_DIR SIZE... puts each size in
// OUTPUT_DIR/SIZE/zindle-zodad-editor.png; render-icons --ico FILE SIZE... writes one
// Windows icon file holding every size.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include <cstdio>

#include "Artwork.h"

namespace {

QByteArray PngOf(int side)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    RenderIcon(QSize(side, side)).save(&buffer, "PNG");
    return png;
}

template <typename Number>
void Append(QByteArray& bytes, Number value)
{
    const Number little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// An .ico file: a header, one directory entry per size, then each image as PNG, which
// Windows reads in icon files since Vista.
bool WriteIco(const QString& path, const QList<int>& sides)
{
    QList<QByteArray> images;
    for (const int side : sides)
        images << PngOf(side);
    QByteArray ico;
    Append<quint16>(ico, 0);  // reserved
    Append<quint16>(ico, 1);  // an icon, not a cursor
    Append<quint16>(ico, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int side = sides[i];
        ico.append(static_cast<char>(side >= 256 ? 0 : side));  // 0 stands for 256
        ico.append(static_cast<char>(side >= 256 ? 0 : side));
        ico.append('\0');  // no palette
        ico.append('\0');
        Append<quint16>(ico, 1);   // colour planes
        Append<quint16>(ico, 32);  // bits per pixel
        Append<quint32>(ico, static_cast<quint32>(images[i].size()));
        Append<quint32>(ico, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images)
        ico += image;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-icons OUTPUT_DIR SIZE... | render-icons --ico FILE SIZE...\n");
        return 2;
    }
    const bool ico = QByteArray(argv[1]) == "--ico";
    QList<int> sides;
    for (int i = ico ? 3 : 2; i < argc; ++i) {
        const int side = QString::fromLatin1(argv[i]).toInt();
        if (side <= 0 || side > 256) {
            std::fprintf(stderr, "render-icons: %s is no icon size\n", argv[i]);
            return 2;
        }
        sides << side;
    }
    if (ico) {
        if (!WriteIco(QString::fromLocal8Bit(argv[2]), sides)) {
            std::fprintf(stderr, "render-icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    for (const int side : sides) {
        const QString folder = output.filePath(QString::number(side));
        if (!QDir().mkpath(folder) || !RenderIcon(QSize(side, side)).save(QDir(folder).filePath(QStringLiteral("zindle-zodad-editor.png")))) {
            std::fprintf(stderr, "render-icons: cannot write the %d pixel icon\n", side);
            return 1;
        }
    }
    return 0;
}
