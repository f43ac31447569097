#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace ombrel {

// The landscape's looping clip: played muted, for ever, frames handed out as images (inked for
// the light appearance). It never keeps the display awake: it has no video output of the system's.
// GUI thread only.
class OliveBreeze : public QObject
{
    Q_OBJECT
public:
    OliveBreeze(const QString &videoPath, bool light, QObject *parent = nullptr);
    ~OliveBreeze() override;

    // Plays when active and not already playing; pauses otherwise.
    void setActive(bool active);

    [[nodiscard]] bool isLight() const { return m_light; }
    // The newest frame, or a null image before the first one arrives (or when none can).
    [[nodiscard]] const QImage &frame() const { return m_frame; }

Q_SIGNALS:
    void frameChanged();

private:
    void takeFrame(const QVideoFrame &frame);

    bool m_light;
    QImage m_frame;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
};

} // namespace ombrel
