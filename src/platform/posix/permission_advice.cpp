// Choosing the advice for a device that the user may not open (see permission_advice.h).
#include "platform/posix/permission_advice.h"

#include <grp.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool gather_permission_facts(const char* path, permission_facts* facts) {
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    *facts = permission_facts{path, "", false, false, false};
    const struct group* g = getgrgid(st.st_gid);
    const mode_t group_rw = S_IRGRP | S_IWGRP;
    facts->group_may_use = g != nullptr && st.st_gid != 0 && (st.st_mode & group_rw) == group_rw;
    if (g == nullptr)
        return true;
    facts->group = g->gr_name;
    if (const struct passwd* user = getpwuid(getuid())) {
        facts->user_in_group = user->pw_gid == st.st_gid;
        for (char* const* member = g->gr_mem; *member != nullptr && !facts->user_in_group; member++)
            facts->user_in_group = strcmp(*member, user->pw_name) == 0;
    }
    int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0)
        count = getgroups(count, groups.data());
    facts->session_has_group = getegid() == st.st_gid;
    for (int i = 0; i < count; i++)
        facts->session_has_group = facts->session_has_group || groups[i] == st.st_gid;
    return true;
}

std::string permission_advice(const permission_facts& f) {
    // Joining the group helps only when its members may read and write the device.
    if (!f.group_may_use)
        return "Ask for read and write access to " + f.device +
               ", or run with a user that has it\n";
    // A new group reaches a login session only when it starts.
    if (f.user_in_group && !f.session_has_group)
        return f.device + " belongs to the group " + f.group +
               ", which you are in but this login session is not yet: log in again (or run "
               "newgrp " +
               f.group + ")\n";
    return f.device + " belongs to the group " + f.group +
           ": add yourself to it (sudo usermod -aG " + f.group + " $USER) and log in again\n";
}
