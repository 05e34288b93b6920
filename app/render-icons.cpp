// Writes the program icon as PNG files: render-icons OUTPUT_DIR SIZE...
// Each size goes to OUTPUT_DIR/SIZE/zindle-zodad-editor.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "Artwork.h"

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-icons OUTPUT_DIR SIZE...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int side = QString::fromLatin1(argv[i]).toInt();
        const QString folder = output.filePath(QString::number(side));
        if (side <= 0 || !QDir().mkpath(folder)
            || !RenderIcon(QSize(side, side)).save(QDir(folder).filePath(QStringLiteral("zindle-zodad-editor.png")))) {
            std::fprintf(stderr, "render-icons: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
