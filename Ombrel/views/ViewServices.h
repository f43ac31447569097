#pragma once

namespace ombrel {

class AppIconProvider;
namespace platform {
class Announcer;
class MotionPreference;
} // namespace platform

// What the views use besides the model. Each may be null: motion is then allowed, nothing is
// announced, and icons come from the process's shared provider.
struct ViewServices
{
    platform::MotionPreference *motion = nullptr;
    platform::Announcer *announcer = nullptr;
    AppIconProvider *icons = nullptr;
};

} // namespace ombrel
