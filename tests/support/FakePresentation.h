#pragma once

#include "model/Presentation.h"

namespace ombrel::test {

// Counts what the model asks to be shown.
class FakePresentation final : public Presentation
{
public:
    int updates = 0;
    int publishes = 0;
    void update(const AppModel &) override { ++updates; }
    void publish(const AppModel &) override { ++publishes; }
};

} // namespace ombrel::test
