/*
 * Looks the landscape's files up in an ordered list of folders and loads them on demand. Each
 * accessor does its work once, under its own once_flag, then hands out the same stored object by
 * reference. The inked picture is derived from the still one, so asking for it first loads that
 * too. A failed lookup is remembered as a null image or an empty path.
 */
#include "scenes/LandscapeArt.h"

#include "scenes/OliveInk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace ombrel {

using namespace Qt::StringLiterals;

LandscapeArt::LandscapeArt(QStringList folders)
    : m_folders(std::move(folders))
{}

QStringList LandscapeArt::programFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here + u"/../share/ombrel"_s, here + u"/resources"_s};
}

const LandscapeArt &LandscapeArt::current()
{
    return Installed<const LandscapeArt>::get("landscape art");
}

QString LandscapeArt::find(const QString &fileName) const
{
    for (const QString &folder : m_folders) {
        const QFileInfo file(folder + u'/' + fileName);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

const QImage &LandscapeArt::still() const
{
    std::call_once(m_stillOnce, [this] {
        const QString path = find(u"Olive.webp"_s);
        if (path.isEmpty())
            return;
        QImageReader reader(path, "webp");
        QImage image = reader.read();
        if (!image.isNull())
            m_still = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    return m_still;
}

const QImage &LandscapeArt::inked() const
{
    // still() waits on a different flag, so calling it inside this call_once cannot deadlock.
    std::call_once(m_inkedOnce, [this] { m_inked = OliveInk::apply(still()); });
    return m_inked;
}

const QString &LandscapeArt::videoPath() const
{
    std::call_once(m_videoOnce, [this] { m_video = find(u"OliveBreeze.mp4"_s); });
    return m_video;
}

} // namespace ombrel
