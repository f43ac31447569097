// Draws the landscape backdrop's still picture (and, with --frames, the frames of its looping
// patch) from a fixed seed, so the shipped art can be made again byte for byte:
//   ombrel-make-art OUT.webp [--frames FOLDER]
// The picture is bright line art on black: terraced hills, a far ridge and a grove of olive trees
// whose crowns sway gently in the frames.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kWidth = 1860;
constexpr int kHeight = 845;
constexpr QRect kPatch(790, 90, 1040, 416);
constexpr int kFrames = 96; // four seconds at 24 frames a second, then it loops
constexpr double kTau = 2 * std::numbers::pi;

struct Leaf
{
    QPointF at;
    double angle;
    double length;
    double phase;
    double alpha;
};

struct Tree
{
    QPointF base;
    double height;
    std::vector<QPainterPath> trunk;
    std::vector<Leaf> leaves;
};

double ridge(double x, double base, double a1, double f1, double a2, double f2, double p)
{
    return base + a1 * std::sin(x * f1 + p) + a2 * std::sin(x * f2 + 2.1 * p);
}

std::vector<Tree> makeGrove(std::mt19937 &random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Tree> trees;
    // x, which hill line the tree stands on, height.
    const double spots[][3] = {{930, 2, 230},
                               {1150, 2, 290},
                               {1400, 2, 260},
                               {1650, 2, 300},
                               {1040, 3, 200},
                               {1290, 3, 215},
                               {1540, 3, 190},
                               {1770, 3, 225}};
    const double hillBase[] = {300, 370, 520, 590};
    const double hillPhase[] = {0.4, 1.3, 2.2, 3.0};
    const double hillA1[] = {34, 26, 18, 15};
    const double hillF1[] = {0.0041, 0.0033, 0.0027, 0.0024};
    const double hillA2[] = {12, 9, 7, 6};
    const double hillF2[] = {0.013, 0.011, 0.009, 0.010};
    for (const auto &spot : spots) {
        const int hill = int(spot[1]);
        Tree tree;
        tree.base = QPointF(spot[0],
                            ridge(spot[0],
                                  hillBase[hill],
                                  hillA1[hill],
                                  hillF1[hill],
                                  hillA2[hill],
                                  hillF2[hill],
                                  hillPhase[hill]) +
                                2);
        tree.height = spot[2];
        const double h = tree.height;
        const QPointF fork = tree.base + QPointF((unit(random) - 0.5) * 0.12 * h, -0.38 * h);
        // Two strands twisting round each other up to the fork.
        for (int strand = 0; strand < 2; ++strand) {
            const double side = strand == 0 ? -1.0 : 1.0;
            QPainterPath path(tree.base + QPointF(side * 0.05 * h, 0));
            path.cubicTo(tree.base + QPointF(-side * 0.06 * h, -0.12 * h),
                         tree.base + QPointF(side * 0.07 * h, -0.26 * h),
                         fork + QPointF(-side * 0.015 * h, 0));
            tree.trunk.push_back(path);
        }
        // Limbs from the fork into the clusters of the crown.
        const QPointF crown = tree.base + QPointF(0, -0.68 * h);
        const int clusters = 6;
        for (int cluster = 0; cluster < clusters; ++cluster) {
            const double spread = (cluster + 0.5) / clusters - 0.5; // -0.5 .. 0.5, left to right
            const QPointF centre =
                crown + QPointF(spread * 0.95 * h + (unit(random) - 0.5) * 0.1 * h,
                                (std::abs(spread) * 0.35 - 0.08 + (unit(random) - 0.5) * 0.12) * h);
            QPainterPath limb(fork);
            limb.quadTo(fork + QPointF(spread * 0.25 * h, -0.12 * h), centre);
            tree.trunk.push_back(limb);
            const double phase = unit(random) * kTau;
            for (int i = 0; i < 34; ++i) {
                const double a = unit(random) * kTau;
                const double r = std::sqrt(unit(random)) * h * 0.17;
                tree.leaves.push_back(
                    {centre + QPointF(std::cos(a) * r * 1.25, std::sin(a) * r * 0.62),
                     -0.5 + unit(random) * 1.0 + (std::cos(a) > 0 ? -0.35 : 0.35),
                     6.0 + unit(random) * 8.0,
                     phase + unit(random) * 0.7,
                     0.4 + unit(random) * 0.5});
            }
        }
        trees.push_back(std::move(tree));
    }
    return trees;
}

void drawScene(QPainter &painter, const std::vector<Tree> &grove, double time)
{
    const QColor chalk(0xF4, 0xEE, 0xDF);
    painter.fillRect(QRect(0, 0, kWidth, kHeight), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);

    // Far ridge, then terraced hills nearer and lower.
    const struct
    {
        double base, a1, f1, a2, f2, p, alpha, width;
    } lines[] = {
        {300, 34, 0.0041, 12, 0.013, 0.4, 0.38, 1.6},
        {370, 26, 0.0033, 9, 0.011, 1.3, 0.5, 1.8},
        {520, 18, 0.0027, 7, 0.009, 2.2, 0.62, 2.0},
        {590, 15, 0.0024, 6, 0.010, 3.0, 0.66, 2.0},
        {650, 13, 0.0021, 5, 0.012, 3.7, 0.7, 2.2},
        {705, 11, 0.0019, 4, 0.013, 4.4, 0.74, 2.2},
        {760, 9, 0.0017, 4, 0.014, 5.2, 0.78, 2.4},
        {810, 7, 0.0015, 3, 0.015, 5.9, 0.8, 2.4},
    };
    for (const auto &l : lines) {
        QPainterPath path;
        for (int x = 0; x <= kWidth; x += 6) {
            const QPointF p(x, ridge(x, l.base, l.a1, l.f1, l.a2, l.f2, l.p));
            if (x == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        QColor c = chalk;
        c.setAlphaF(float(l.alpha));
        painter.setPen(QPen(c, l.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    }

    // A low sun behind the far ridge.
    QColor sun = chalk;
    sun.setAlphaF(0.55f);
    painter.setPen(QPen(sun, 2.0));
    painter.drawArc(QRectF(1460 - 70, 250 - 70, 140, 140), 0, 180 * 16);

    for (const Tree &tree : grove) {
        QColor bark = chalk;
        bark.setAlphaF(0.85f);
        painter.setPen(QPen(bark, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPainterPath &strand : tree.trunk)
            painter.drawPath(strand);
        for (const Leaf &leaf : tree.leaves) {
            // Each cluster sways on its own phase; one loop of the clip is one full swing.
            const double sway = std::sin(kTau * time / kFrames + leaf.phase);
            const QPointF at =
                leaf.at + QPointF(sway * 3.2, std::cos(kTau * time / kFrames + leaf.phase) * 1.1);
            const double angle = leaf.angle + sway * 0.12;
            const QPointF half(std::cos(angle) * leaf.length / 2,
                               std::sin(angle) * leaf.length / 2);
            QColor c = chalk;
            c.setAlphaF(float(leaf.alpha));
            painter.setPen(QPen(c, 2.0, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(at - half, at + half);
        }
    }
}

QImage render(const std::vector<Tree> &grove, double time)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    drawScene(painter, grove, time);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: ombrel-make-art OUT.webp [--frames FOLDER]\n");
        return 2;
    }
    std::mt19937 random(1860845u);
    const std::vector<Tree> grove = makeGrove(random);
    if (!render(grove, 0).save(arguments.at(1), "WEBP", 90)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    if (arguments.size() >= 4 && arguments.at(2) == u"--frames"_s) {
        QDir().mkpath(arguments.at(3));
        for (int frame = 0; frame < kFrames; ++frame) {
            const QString file =
                arguments.at(3) + u"/frame-%1.png"_s.arg(frame, 3, 10, QChar(u'0'));
            if (!render(grove, frame).copy(kPatch).save(file, "PNG")) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
