// A plain Wayland client for the compositor tests: one window whose xdg app id is the desktop
// file name given, titled as given, open until it is killed.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

class Window final : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    QGuiApplication application(argc, argv);
    Window window;
    window.setTitle(QString::fromLocal8Bit(argv[2]));
    window.resize(320, 240);
    window.show();
    return QGuiApplication::exec();
}
