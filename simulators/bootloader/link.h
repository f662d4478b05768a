// A symbolic link to the line's path, for scripts that want a fixed name; it goes when the
// target does.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_LINK_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_LINK_H

#include <string>

namespace target {

class line_link {
  public:
    line_link() = default;
    line_link(const line_link&) = delete;
    line_link& operator=(const line_link&) = delete;
    ~line_link() { remove(); }

    // Makes path point at destination, replacing a symbolic link that stands there already.
    bool create(const std::string& path, const std::string& destination, std::string& error);
    void remove();

  private:
    std::string path_;
};

}  // namespace target

#endif
