#pragma once

namespace ombrel {

class AppModel;

// What shows the model outside its own windows: the floating desktop timer and the timer state
// shared with the widget. Called on the GUI thread.
class Presentation
{
public:
    virtual ~Presentation() = default;

    // Reapplies the settings that shape the desktop timer (appearance, taskbar presence, size).
    virtual void update(const AppModel &model) = 0;
    // Rewrites the shared timer state when it changed; never in preview.
    virtual void publish(const AppModel &model) = 0;
};

} // namespace ombrel
