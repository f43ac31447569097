#include "scenes/OliveBreeze.h"

#include "scenes/OliveInk.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace ombrel {

OliveBreeze::OliveBreeze(const QString &videoPath, bool light, QObject *parent)
    : QObject(parent)
    , m_light(light)
    , m_player(new QMediaPlayer(this))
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
