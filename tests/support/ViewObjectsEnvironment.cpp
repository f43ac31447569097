// Linked into each test program that draws the application's views: the objects they reach
// (see ViewObjects.h) live from the start of the first test to the end of the last, inside the
// QApplication that the program's main makes.
#include "ViewObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace ombrel::test {
namespace {

class ViewObjectsEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { m_objects = std::make_unique<ViewObjects>(); }
    void TearDown() override { m_objects.reset(); }

private:
    std::unique_ptr<ViewObjects> m_objects;
};

[[maybe_unused]] ::testing::Environment *const kRegistered =
    ::testing::AddGlobalTestEnvironment(new ViewObjectsEnvironment);

} // namespace
} // namespace ombrel::test
