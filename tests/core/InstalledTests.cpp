#include "Installed.h"

#include <gtest/gtest.h>

#include <memory>

namespace ombrel {
namespace {

struct Thing
{
    int number = 0;
};

using Installation = Installed<Thing>;

TEST(Installed, ScopesNestAndEachEndPutsBackTheOneBefore)
{
    Thing outer{1};
    Thing inner{2};
    EXPECT_EQ(Installation::find(), nullptr);
    {
        const Installation::Scope first(outer);
        EXPECT_EQ(&Installation::get("thing"), &outer);
        {
            const Installation::Scope second(inner);
            EXPECT_EQ(&Installation::get("thing"), &inner);
        }
        EXPECT_EQ(&Installation::get("thing"), &outer);
    }
    EXPECT_EQ(Installation::find(), nullptr);
}

TEST(InstalledDeathTest, ReachingForNoneEndsTheProgramNamingWhatIsMissing)
{
    EXPECT_DEATH((void)Installation::get("test thing"), "no test thing is installed");
}

TEST(InstalledDeathTest, ScopesThatEndOutOfOrderEndTheProgram)
{
    // Putting back the first scope's predecessor would leave the second's object installed
    // after its scope ended.
    EXPECT_DEATH(
        {
            Thing a;
            Thing b;
            auto first = std::make_unique<Installation::Scope>(a);
            auto second = std::make_unique<Installation::Scope>(b);
            first.reset();
        },
        "ended out of order");
}

} // namespace
} // namespace ombrel
