#include "scenes/OliveBreeze.h"

#include "scenes/OliveInk.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace ombrel {

namespace {

// The media backend is picked when the first player is made. The FFmpeg one ships with Qt's
// multimedia package and decodes on its own; the GStreamer one needs plugin packages that a
// desktop may lack, and then fails on every clip. A backend the user chose stays.
QMediaPlayer *makePlayer(QObject *parent)
{
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(chosen);
    return new QMediaPlayer(parent);
}

} // namespace

OliveBreeze::OliveBreeze(const QString &videoPath, bool light, QObject *parent)
    : QObject(parent)
    , m_light(light)
    , m_player(makePlayer(this))
    , m_sink(new QVideoSink(this))
{
    // No audio output is attached, so the clip is silent.
    m_player->setVideoSink(m_sink);
    m_player->setLoops(QMediaPlayer::Infinite);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &OliveBreeze::takeFrame);
    m_player->setSource(QUrl::fromLocalFile(videoPath));
}

OliveBreeze::~OliveBreeze()
{
    m_player->stop();
    m_player->setVideoSink(nullptr);
    m_player->setSource(QUrl());
}

void OliveBreeze::setActive(bool active)
{
    if (!active)
        m_player->pause();
    else if (m_player->playbackState() != QMediaPlayer::PlayingState)
        m_player->play();
}

void OliveBreeze::takeFrame(const QVideoFrame &frame)
{
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_frame = m_light ? OliveInk::apply(image) : std::move(image);
    Q_EMIT frameChanged();
}

} // namespace ombrel
