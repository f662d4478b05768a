// The line of advice after a device could not be opened for want of permission. What to say
// follows from a few facts about the device's group and the user; gathering them from the system
// and choosing the words are kept apart, so that the words can be checked for any facts.
#ifndef HEXPUSH_PLATFORM_POSIX_PERMISSION_ADVICE_H
#define HEXPUSH_PLATFORM_POSIX_PERMISSION_ADVICE_H

#include <string>

struct permission_facts {
    std::string device;
    std::string group;       // the device's group; empty when it has no name
    bool group_may_use;      // a group other than root's, whose members may read and write it
    bool user_in_group;      // the user is a member: in /etc/group, or as the primary group
    bool session_has_group;  // this process already holds the group (getgroups)
};

// What the system says about path and the user running this process; false when path cannot
// be looked at.
bool gather_permission_facts(const char* path, permission_facts* facts);

// The advice, one line ending in a line feed.
std::string permission_advice(const permission_facts& facts);

#endif
