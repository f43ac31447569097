#pragma once

#include <QObject>

#include <functional>

namespace ombrel {

// The mountain picture takes a second or two to make, too long for the GUI thread at launch:
// it is made once on a worker thread, and the views that draw it wait for it.
namespace MountainWarmUp {

// Whether the picture is made.
[[nodiscard]] bool isReady();
// Calls `ready` on the GUI thread once the picture is made: at once when it is, else after the
// worker (started on the first call) has made it. Nothing is called once `context` is gone.
void whenReady(QObject *context, std::function<void()> ready);

} // namespace MountainWarmUp

} // namespace ombrel
