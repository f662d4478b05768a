// A symbolic link to the line's path, for scripts that want a fixed name; it goes when the
// target does.
#ifndef HEXPUSH_SIMULATORS_TARGET_LINK_H
#define HEXPUSH_SIMULATORS_TARGET_LINK_H

#include <string>

namespace target {

class Link {
  public:
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { remove(); }

    // Makes path point at destination, replacing a symbolic link that stands there already.
    bool create(const std::string& path, const std::string& destination, std::string& error);
    void remove();

  private:
    std::string path_;
};

}  // namespace target

#endif
