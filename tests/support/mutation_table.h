#pragma once
// Tables of single changes to a valid fixture, each with whether the changed message must still
// be accepted, run against one validator.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "tests/support/message_builder.h"

namespace halcyra::testing {

struct Mutation {
    const char* what;
    std::function<void(MessageBuilder&)> change;
    bool accepted;
};

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The fixture itself must pass; then every change is applied to a fresh copy.
template <typename Validator>
void expectMutations(const MessageBuilder& fixture, const std::vector<Mutation>& cases,
                     Validator validate) {
    EXPECT_TRUE(validate(fixture.span())) << "the unchanged fixture";
    for (const Mutation& c : cases) {
        MessageBuilder m = fixture;
        c.change(m);
        EXPECT_EQ(validate(m.span()), c.accepted) << c.what;
    }
    // One byte short and one byte long never pass.
    MessageBuilder shorter = fixture;
    shorter.bytes.pop_back();
    EXPECT_FALSE(validate(shorter.span())) << "one byte short";
    MessageBuilder longer = fixture;
    longer.bytes.push_back(0);
    EXPECT_FALSE(validate(longer.span())) << "one byte long";
}

}  // namespace halcyra::testing
