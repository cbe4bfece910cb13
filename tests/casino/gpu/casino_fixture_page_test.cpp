// The fixture every casino page stands on: a client inside the casino with a GL device.
#include <gtest/gtest.h>

#include "tests/casino/gpu/casino_page_fixture.h"

namespace halcyra::testing {
namespace {

TEST_F(CasinoPageTest, ClientIsInsideTheCasino) {
    EXPECT_EQ(client_.inCasino, 1);
    EXPECT_EQ(client_.casinoTab, CasinoTab::Lobby);
}

}  // namespace
}  // namespace halcyra::testing
