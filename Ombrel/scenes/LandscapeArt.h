#pragma once

#include "Installed.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <mutex>

namespace ombrel {

// The landscape backdrop's resources: the still picture "Olive.webp", its inked copy for the
// light appearance, and the looping clip "OliveBreeze.mp4". Each is looked up once, on first
// use, and kept; a missing or unreadable file leaves that resource absent for good. The
// composition root makes one over programFolders() and installs it with a Scope for the scenes
// that draw the landscape; the resources may be read from any thread.
class LandscapeArt
{
public:
    // Looks in `folders`, in order.
    explicit LandscapeArt(QStringList folders);
    LandscapeArt(const LandscapeArt &) = delete;
    LandscapeArt &operator=(const LandscapeArt &) = delete;

    using Scope = Installed<const LandscapeArt>::Scope;

    // The art of the innermost live Scope; ends the program with a message when none lives.
    [[nodiscard]] static const LandscapeArt &current();
    // The program's own data folders only (installed share/ombrel beside the executable's folder,
    // then a resources folder next to it in the build tree); never the working folder.
    [[nodiscard]] static QStringList programFolders();

    [[nodiscard]] const QImage &still() const;      // null when absent
    [[nodiscard]] const QImage &inked() const;      // null when the still picture is absent
    [[nodiscard]] const QString &videoPath() const; // empty when absent

    // Pixel grid of the still picture and the place of the clip's patch on it.
    static constexpr int kArtWidth = 1860;
    static constexpr int kArtHeight = 845;
    static constexpr int kPatchX = 790;
    static constexpr int kPatchY = 90;
    static constexpr int kPatchWidth = 1040;
    static constexpr int kPatchHeight = 416;

private:
    [[nodiscard]] QString find(const QString &fileName) const;

    QStringList m_folders;
    mutable std::once_flag m_stillOnce;
    mutable std::once_flag m_inkedOnce;
    mutable std::once_flag m_videoOnce;
    mutable QImage m_still;
    mutable QImage m_inked;
    mutable QString m_video;
};

} // namespace ombrel
