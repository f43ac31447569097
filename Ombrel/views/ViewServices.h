#pragma once

#include <memory>

namespace ombrel {

class AppIconProvider;
class Presentation;
namespace platform {
class Announcer;
class InstalledApplications;
class MotionPreference;
class Scheduler;
class Uptime;
class WallClock;
class WindowSystem;
} // namespace platform

// What the views and scenes use besides the model; the composition root fills it with the same
// ports the model reads. The clocks and the scheduler are required by the views that show
// time (the timer card and the pause scene). The rest may be null: motion is then allowed,
// nothing is announced, icons come from the installed provider (AppIconProvider::current()), no
// running application is listed, the choosers of applications list only the running ones, and
// nothing is shown outside the model's own windows.
struct ViewServices
{
    platform::MotionPreference *motion = nullptr;
    platform::Announcer *announcer = nullptr;
    AppIconProvider *icons = nullptr;
    platform::WallClock *clock = nullptr;
    platform::Uptime *uptime = nullptr;
    platform::Scheduler *scheduler = nullptr;
    platform::WindowSystem *windows = nullptr;
    Presentation *presentation = nullptr;
    // Scanned off the GUI thread by the choosers of applications, which keep it while they scan.
    std::shared_ptr<const platform::InstalledApplications> applications;
};

} // namespace ombrel
