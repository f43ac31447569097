// Draws the program's icons from the brand mark: the full-colour tile at each hicolor size and
// the one-colour symbolic outline, written into the folder given as the only argument.
#include "scenes/OmbrelMark.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

bool writeSymbolic(const QString &path)
{
    // 16 x 16, strokes in the theme's foreground colour (desktops recolour symbolic icons).
    const qreal w = 14;
    const qreal h = 10;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
           "viewBox=\"0 0 16 16\">\n"
           "  <g fill=\"none\" stroke=\"#2e3436\" stroke-width=\"1.1\" stroke-linecap=\"butt\">\n";
    for (const QLineF &ray : ombrel::rayMarkSegments(w, h, 8)) {
        out << "    <line x1=\"" << ray.x1() + 1 << "\" y1=\"" << ray.y1() + 3 << "\" x2=\""
            << ray.x2() + 1 << "\" y2=\"" << ray.y2() + 3 << "\"/>\n";
    }
    out << "  </g>\n</svg>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ombrel-make-icons FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    // Every hicolor size from 16 up, each drawn for its size.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ombrel::paintProgramIcon(painter, size);
        painter.end();
        if (!image.save(folder.filePath(QStringLiteral("org.ombrel.Ombrel-%1.png").arg(size))))
            return 1;
    }
    return writeSymbolic(folder.filePath(QStringLiteral("org.ombrel.Ombrel-symbolic.svg"))) ? 0 : 1;
}
