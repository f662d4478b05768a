// An environment variable set for a test's run of a program: the child processes that the test
// starts meanwhile inherit it, and what was there before is put back afterwards.
#ifndef HEXPUSH_TESTS_SUPPORT_SCOPED_VARIABLE_H
#define HEXPUSH_TESTS_SUPPORT_SCOPED_VARIABLE_H

#include <stdlib.h>

#include <optional>
#include <string>

class scoped_variable {
  public:
    scoped_variable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~scoped_variable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    scoped_variable(const scoped_variable&) = delete;
    scoped_variable& operator=(const scoped_variable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

#endif
