// A folder of a test's own under the system's temporary folder, made empty for it and removed
// with everything in it when the test is done with it.
#ifndef HEXPUSH_TESTS_SUPPORT_SCRATCH_FOLDER_H
#define HEXPUSH_TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class scratch_folder {
  public:
    // purpose is part of the folder's name, to tell whose a folder left by a killed run is.
    explicit scratch_folder(const std::string& purpose = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("hexpush-" + purpose + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        else
            ADD_FAILURE() << "no scratch folder " << pattern;
    }
    ~scratch_folder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes content, byte for byte, to the file name in the folder; returns the file's path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::string to = file(name);
        std::ofstream(to, std::ios::binary) << content;
        return to;
    }

  private:
    std::string path_;
};

#endif
