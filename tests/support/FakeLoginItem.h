#pragma once

#include "Error.h"
#include "platform/LoginItem.h"

#include <optional>
#include <string>

namespace ombrel::test {

// A login item whose status the test sets; changes can be made to fail.
class FakeLoginItem final : public platform::LoginItem
{
public:
    Status current = Status::notRegistered;
    // The status a successful registration leads to.
    Status afterRegister = Status::enabled;
    std::optional<std::string> failure;

    [[nodiscard]] Status status() const override { return current; }
    void registerItem() override
    {
        if (failure)
            throw Error(*failure);
        current = afterRegister;
    }
    void unregisterItem() override
    {
        if (failure)
            throw Error(*failure);
        current = Status::notRegistered;
    }
};

} // namespace ombrel::test
