// A whole run of the program on the machine double, as main starts it: the words of a command
// line (the program's name first, then a null, as main gets them) handed to run_download, with
// what it printed and the status it ended with.
#ifndef HEXPUSH_TESTS_SUPPORT_DOWNLOAD_RUN_H
#define HEXPUSH_TESTS_SUPPORT_DOWNLOAD_RUN_H

#include <memory>
#include <string>
#include <vector>

#include "driver/sequence.h"
#include "tests/support/capture.h"

// words as a null-ended list of char*, as main's argv; the list points into the strings it
// holds, so it lasts as long as the object.
class word_list {
  public:
    explicit word_list(std::vector<std::string> words) : words_(std::move(words)) {
        for (std::string& w : words_)
            list_.push_back(w.data());
        list_.push_back(nullptr);
    }
    word_list(const word_list&) = delete;
    word_list& operator=(const word_list&) = delete;
    char** data() { return list_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> list_;
};

struct run_result {
    captured_output output;
    int status = -1;
    // The words of the run: the settings point into them, so they are kept for the checks
    // that read the settings after it.
    std::unique_ptr<word_list> words;
};

// The run of "hexpush" with words after it.
inline run_result run_with(const std::vector<std::string>& words) {
    std::vector<std::string> text = {"hexpush"};
    text.insert(text.end(), words.begin(), words.end());
    run_result r;
    r.words = std::make_unique<word_list>(std::move(text));
    r.output = capture([&] { run_download(r.words->data()); }, &r.status);
    return r;
}

#endif
