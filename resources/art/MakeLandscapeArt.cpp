// Draws the landscape backdrop's still picture (and, with --clip, the looping clip of its patch)
// from a fixed seed, so the shipped art can be made again:
//   ombrel-make-art OUT.webp [--clip OUT.mp4]
// The clip is Motion JPEG in an MP4 file, written by the small writer below, so that making the
// art needs nothing beyond Qt.
// The picture is bright line art on black: terraced hills, a far ridge and a grove of olive trees
// whose crowns sway gently in the frames.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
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

// A seeded generator lays out the grove once, and drawing uses no randomness after that, so the
// still and the frames show the same trees. Drawing takes a frame number that moves nothing but
// the leaves. For the clip, main renders full pictures, crops and shrinks them to JPEG frames, and
// hands them to the MP4 writer. That writer builds the movie header twice, first to learn its
// length and then with the real position of the frame data.
constexpr int kWidth = 1860;
constexpr int kHeight = 845;
// Must stay inside the picture: it spans x 790 to 1830 and y 90 to 506.
constexpr QRect kPatch(790, 90, 1040, 416);
constexpr int kFrames = 60; // four seconds at 15 frames a second, then it loops
constexpr int kFramesPerSecond = 15;
// Exactly half the patch each way (1040 / 2 and 416 / 2); another ratio would distort the frames,
// since scaling ignores the aspect ratio.
constexpr QSize kClipSize(520, 208);
constexpr double kTau = 2 * std::numbers::pi;

// One stroke centred on its point, in picture coordinates. Angle and phase are in radians, length
// in pixels. Trees fill it by position, so the field order matters.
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
    // Holds the two twisting strands and also the limbs, all drawn with one pen.
    std::vector<QPainterPath> trunk;
    std::vector<Leaf> leaves;
};

// Gives the y of a hill line at x. Since y grows downward, a larger base lies lower. The line
// stays within a1 + a2 of its base: the far ridge, 300 with 34 and 12, keeps between 254 and 346.
double ridge(double x, double base, double a1, double f1, double a2, double f2, double p)
{
    return base + a1 * std::sin(x * f1 + p) + a2 * std::sin(x * f2 + 2.1 * p);
}

// Every value is drawn from the one generator in sequence, so adding, removing or moving a draw
// changes all that follows it, later trees included.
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
    // These tables repeat the first four rows of the hill lines in drawScene. Change both
    // together, or the trees leave the ground they stand on.
    const double hillBase[] = {300, 370, 520, 590};
    const double hillPhase[] = {0.4, 1.3, 2.2, 3.0};
    const double hillA1[] = {34, 26, 18, 15};
    const double hillF1[] = {0.0041, 0.0033, 0.0027, 0.0024};
    const double hillA2[] = {12, 9, 7, 6};
    const double hillF2[] = {0.013, 0.011, 0.009, 0.010};
    for (const auto &spot : spots) {
        const int hill = int(spot[1]);
        Tree tree;
        // The extra 2 sets the foot just below the hill line, so no gap shows under the trunk.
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
        // Negative y goes up: a tree 290 high forks about 110 pixels above its foot, at most 17.4
        // to either side.
        const QPointF fork = tree.base + QPointF((unit(random) - 0.5) * 0.12 * h, -0.38 * h);
        // Two strands twisting round each other up to the fork.
        for (int strand = 0; strand < 2; ++strand) {
            // Mirrors the second strand. The control points change sides on the way up, which
            // makes the strands cross.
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
            // Takes the middle of each slot: cluster 0 gives 0.5 / 6 - 0.5 = -0.417 and cluster 5
            // gives 0.417.
            const double spread = (cluster + 0.5) / clusters - 0.5; // -0.5 .. 0.5, left to right
            // The absolute spread pushes outer clusters down, which rounds the crown. Without the
            // random part, the outermost sit 0.066 h below the crown point and the innermost 0.051
            // h above it.
            const QPointF centre =
                crown + QPointF(spread * 0.95 * h + (unit(random) - 0.5) * 0.1 * h,
                                (std::abs(spread) * 0.35 - 0.08 + (unit(random) - 0.5) * 0.12) * h);
            QPainterPath limb(fork);
            limb.quadTo(fork + QPointF(spread * 0.25 * h, -0.12 * h), centre);
            tree.trunk.push_back(limb);
            // Shared by the cluster; its leaves add at most 0.7 radians, about a ninth of a swing,
            // so they move nearly together.
            const double phase = unit(random) * kTau;
            for (int i = 0; i < 34; ++i) {
                const double a = unit(random) * kTau;
                // The square root spreads the leaves evenly over the disc; a plain random radius
                // would crowd them at the centre.
                const double r = std::sqrt(unit(random)) * h * 0.17;
                // Offsets are stretched sideways and flattened, so the cluster is a wide ellipse.
                // Leaves right of its centre mostly rise to the right, those on the left mostly
                // fall to the right.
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
        // The first six columns go to ridge in this order. Opacity and width never decrease from
        // far to near, which gives the depth.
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
        // The step divides the width exactly (1860 / 6 = 310), so the last point lands on the
        // right edge.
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
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half of a circle of radius 70.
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
            // Sine across and cosine down make each leaf trace a small ellipse. Frame 60 would
            // equal frame 0, so the last rendered frame, 59, leads smoothly into the first.
            const QPointF at =
                leaf.at + QPointF(sway * 3.2, std::cos(kTau * time / kFrames + leaf.phase) * 1.1);
            const double angle = leaf.angle + sway * 0.12;
            // Half the stroke as a vector, drawn to both sides so that the leaf turns about its
            // middle.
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
    // A new QImage has undefined pixels; the black fill that opens drawScene covers them all.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    drawScene(painter, grove, time);
    painter.end();
    return image;
}

// ISO base media file boxes, big-endian.
class Box
{
public:
    // Leaves four bytes for the size, which finish fills in, followed by the four-character type.
    explicit Box(const char *type) { m_bytes.append(4, '\0').append(type, 4); }
    Box &u8(quint8 v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    Box &u16(quint16 v) { return u8(quint8(v >> 8)).u8(quint8(v)); }
    Box &u32(quint32 v) { return u16(quint16(v >> 16)).u16(quint16(v)); }
    Box &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    Box &zeros(int n)
    {
        m_bytes.append(n, '\0');
        return *this;
    }
    // Version takes one byte and flags three: version 0 with flags 3 gives 00 00 00 03.
    Box &fullBox(quint8 version, quint32 flags)
    {
        return u8(version).u8(quint8(flags >> 16)).u16(quint16(flags));
    }
    // Copies the child's bytes as they are now, so a box must be complete before it is added to
    // its parent.
    Box &child(const Box &box) { return bytes(box.finish()); }
    Box &matrix()
    {
        for (quint32 v : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
            u32(v);
        return *this;
    }
    // Writes the size into a copy, header included, so the box can still grow and be finished
    // again. A full box with no content is 12 bytes: 00 00 00 0C.
    [[nodiscard]] QByteArray finish() const
    {
        QByteArray out = m_bytes;
        const quint32 size = quint32(out.size());
        out[0] = char(size >> 24);
        out[1] = char(size >> 16);
        out[2] = char(size >> 8);
        out[3] = char(size);
        return out;
    }

private:
    QByteArray m_bytes;
};

QByteArray movieBox(const std::vector<QByteArray> &frames, quint32 dataOffset)
{
    // Gives 1500 ticks a second; at 100 ticks a frame, 60 frames last 6000 ticks, or four seconds.
    const quint32 timescale = kFramesPerSecond * 100;
    const quint32 delta = 100;
    const quint32 duration = quint32(frames.size()) * delta;
    const int w = kClipSize.width();
    const int h = kClipSize.height();

    Box sampleEntry("jpeg");
    sampleEntry.zeros(6)
        .u16(1)
        .zeros(16)
        .u16(quint16(w))
        .u16(quint16(h))
        .u32(0x00480000)
        .u32(0x00480000)
        .u32(0)
        .u16(1);
    // A fixed field of 32 bytes: a length byte, here 12, then the name and zero padding. Replacing
    // as many bytes as the name has keeps the field's size.
    QByteArray compressor(32, '\0');
    const QByteArray name("Photo - JPEG");
    compressor[0] = char(name.size());
    compressor.replace(1, name.size(), name);
    sampleEntry.bytes(compressor).u16(0x18).u16(0xFFFF);

    Box stsd("stsd");
    stsd.fullBox(0, 0).u32(1).child(sampleEntry);
    Box stts("stts");
    stts.fullBox(0, 0).u32(1).u32(quint32(frames.size())).u32(delta);
    Box stsc("stsc");
    // One entry puts every frame into a single chunk, so one offset is enough to find them all.
    stsc.fullBox(0, 0).u32(1).u32(1).u32(quint32(frames.size())).u32(1);
    Box stsz("stsz");
    // The leading 0 says that sizes differ, so a table with one size per frame must follow.
    stsz.fullBox(0, 0).u32(0).u32(quint32(frames.size()));
    for (const QByteArray &frame : frames)
        stsz.u32(quint32(frame.size()));
    Box stco("stco");
    stco.fullBox(0, 0).u32(1).u32(dataOffset);
    Box stbl("stbl");
    stbl.child(stsd).child(stts).child(stsc).child(stsz).child(stco);

    Box url("url ");
    // Flag 1 says the media lies in this same file, so no address follows.
    url.fullBox(0, 1);
    Box dref("dref");
    dref.fullBox(0, 0).u32(1).child(url);
    Box dinf("dinf");
    dinf.child(dref);
    Box vmhd("vmhd");
    vmhd.fullBox(0, 1).zeros(8);
    Box minf("minf");
    minf.child(vmhd).child(dinf).child(stbl);

    Box mdhd("mdhd");
    mdhd.fullBox(0, 0).u32(0).u32(0).u32(timescale).u32(duration).u16(0x55C4).u16(0);
    Box hdlr("hdlr");
    // The explicit length 13 keeps the terminating zero after the 12 letters; without it the
    // constructor would stop at the last letter.
    hdlr.fullBox(0, 0).u32(0).bytes("vide").zeros(12).bytes(QByteArray("VideoHandler", 13));
    Box mdia("mdia");
    mdia.child(mdhd).child(hdlr).child(minf);

    Box tkhd("tkhd");
    // The track's duration counts in the movie header's timescale. That equals the media's here,
    // so the same number serves all three headers. The size is 16.16 fixed point: 520 is stored as
    // 0x02080000.
    tkhd.fullBox(0, 3)
        .u32(0)
        .u32(0)
        .u32(1)
        .u32(0)
        .u32(duration)
        .zeros(8)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(0)
        .matrix()
        .u32(quint32(w) << 16)
        .u32(quint32(h) << 16);
    Box trak("trak");
    trak.child(tkhd).child(mdia);

    Box mvhd("mvhd");
    mvhd.fullBox(0, 0)
        .u32(0)
        .u32(0)
        .u32(timescale)
        .u32(duration)
        .u32(0x00010000)
        .u16(0x0100)
        .zeros(10)
        .matrix()
        .zeros(24)
        .u32(2);
    Box moov("moov");
    moov.child(mvhd).child(trak);
    return moov.finish();
}

bool writeClip(const QString &path, const std::vector<QByteArray> &frames)
{
    Box ftyp("ftyp");
    ftyp.bytes("isom").u32(0x200).bytes("isom").bytes("iso2").bytes("mp41");
    // The first frame comes after this box, the movie box and the 8-byte mdat header, and the
    // offset adds up all three.
    const QByteArray head = ftyp.finish();
    // The movie box comes first so a player can start at once; its size does not depend on the
    // offset it records.
    const quint32 offset = quint32(head.size() + movieBox(frames, 0).size() + 8);
    // Frames are joined without padding, in the order of the size table, because a reader finds
    // each one by adding up the sizes before it.
    QByteArray mdat;
    for (const QByteArray &frame : frames)
        mdat.append(frame);
    QByteArray mdatHead(4, '\0');
    const quint32 mdatSize = quint32(mdat.size() + 8);
    mdatHead[0] = char(mdatSize >> 24);
    mdatHead[1] = char(mdatSize >> 16);
    mdatHead[2] = char(mdatSize >> 8);
    mdatHead[3] = char(mdatSize);
    mdatHead.append("mdat");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray all = head + movieBox(frames, offset) + mdatHead + mdat;
    // A short write counts as failure too.
    return file.write(all) == all.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is built, which is when Qt picks its platform
    // plugin; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: ombrel-make-art OUT.webp [--clip OUT.mp4]\n");
        return 2;
    }
    std::mt19937 random(1860845u);
    const std::vector<Tree> grove = makeGrove(random);
    // Saved before any clip work, so a clip that fails still leaves the picture. Saving also fails
    // when Qt has no WebP support.
    if (!render(grove, 0).save(arguments.at(1), "WEBP", 90)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    // The option counts only in second place with a path after it; otherwise just the still is
    // made.
    if (arguments.size() >= 4 && arguments.at(2) == u"--clip"_s) {
        std::vector<QByteArray> frames;
        for (int frame = 0; frame < kFrames; ++frame) {
            QByteArray jpeg;
            // The buffer writes into the byte array through a pointer, so the array is declared
            // first and outlives it.
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            // Half the patch's pixels: the backdrop is drawn at about half the art's size, and
            // the player stretches the clip over the patch whatever its size.
            const QImage patch =
                render(grove, frame)
                    .copy(kPatch)
                    .scaled(kClipSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!patch.save(&buffer, "JPEG", 75)) {
                std::fprintf(stderr, "could not encode frame %d\n", frame);
                return 1;
            }
            frames.push_back(jpeg);
        }
        if (!writeClip(arguments.at(3), frames)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(arguments.at(3)));
            return 1;
        }
    }
    return 0;
}
