// The advice after a refused open, for each state of the device's group and the user: join the
// group, log in again when the user has joined but this session began before, or ask for access
// when the group would not help.
#include "platform/posix/permission_advice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace {

struct advice_case {
    const char* name;
    bool group_may_use;
    bool user_in_group;
    bool session_has_group;
    std::string advice;
};

void PrintTo(const advice_case& c, std::ostream* os) {
    *os << c.name;
}

const std::string JOIN =
    "/dev/ttyUSB0 belongs to the group dialout: add yourself to it (sudo usermod -aG dialout "
    "$USER) and log in again\n";
const std::string LOG_IN_AGAIN =
    "/dev/ttyUSB0 belongs to the group dialout, which you are in but this login session is not "
    "yet: log in again (or run newgrp dialout)\n";
const std::string ASK =
    "Ask for read and write access to /dev/ttyUSB0, or run with a user that has it\n";

class PermissionAdviceTest : public testing::TestWithParam<advice_case> {};

TEST_P(PermissionAdviceTest, SaysWhatWouldLetTheUserOpenTheDevice) {
    const advice_case& c = GetParam();
    const permission_facts facts{"/dev/ttyUSB0", "dialout", c.group_may_use, c.user_in_group,
                                 c.session_has_group};
    EXPECT_EQ(permission_advice(facts), c.advice);
}

INSTANTIATE_TEST_SUITE_P(
    Facts, PermissionAdviceTest,
    testing::Values(advice_case{"NotInTheGroup", true, false, false, JOIN},
                    advice_case{"JoinedButNotInThisSession", true, true, false, LOG_IN_AGAIN},
                    // Refused though the session holds the group (an access list, a security
                    // module): the advice stays what it was.
                    advice_case{"InTheGroupAndThisSession", true, true, true, JOIN},
                    advice_case{"GroupMayNotUseIt", false, false, false, ASK},
                    advice_case{"GroupMayNotUseItThoughJoined", false, true, false, ASK}),
    case_name());

}  // namespace
