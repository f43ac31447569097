// Frame cost of the grain moon: one full frame (disc and ring, moving) into an image of the
// sizes the views use: the dashboard's breath cue (132 points full, 88 compact) and a breath
// scene's moon on a large screen.
#include "scenes/MoonDust.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void moonFrame(benchmark::State &state)
{
    const int side = int(state.range(0));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    double time = 1.0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ombrel::MoonDust(0.6, 1, time)
            .paint(painter, QRectF(0, 0, side, side), ombrel::ColorScheme::light);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        time += 1.0 / 30;
    }
}
BENCHMARK(moonFrame)->Arg(88)->Arg(132)->Arg(520)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
