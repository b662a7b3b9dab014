// For test programs that make pictures and sounds without starting the game
// library: the library's own lists hold them, and its shutdown at the end of the
// program releases them, as it does for the game.
#include <gtest/gtest.h>

#include "luna/Luna.h"

namespace {

class ReleaseAtExit : public ::testing::Environment {
public:
    void TearDown() override { Luna::Finalize(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ReleaseAtExit);

}  // namespace
