// Running a program of the project as a child process in a test: its standard output and error
// gathered, its end awaited with a limit, its exit status or ending signal reported. The
// descriptors that the test program keeps for a child are close-on-exec: no other child, not
// even one started at the same time by another thread, holds them.
#ifndef HEXPUSH_TESTS_SUPPORT_CHILD_PROCESS_H
#define HEXPUSH_TESTS_SUPPORT_CHILD_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

class child_process {
  public:
    // Starts program with args; standard input is /dev/null. With own_group the child leads a
    // process group of its own, and a limit or the end of the object ends the whole group: for
    // programs whose helpers can outlive them and keep the pipes open.
    child_process(const std::string& program, const std::vector<std::string>& args,
                  bool own_group = false);
    ~child_process();
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int signal_number);
    // Gathers output until the child ends or seconds pass; false on the limit (child killed).
    bool wait(double seconds);
    // Gathers output for up to seconds, until text appears on standard output.
    bool wait_for_output(const std::string& text, double seconds);

    // Whether it has ended (exited or ended by a signal), without waiting.
    bool has_ended();
    bool exited() const { return exited_; }
    int exit_status() const { return exit_status_; }  // -1 unless it exited normally
    int end_signal() const { return end_signal_; }    // 0 unless a signal ended it
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

  private:
    void pump(int timeout_ms);
    bool reap(bool block);

    void kill_all();

    pid_t pid_ = -1;
    bool own_group_ = false;
    int out_fd_ = -1, err_fd_ = -1;
    bool exited_ = false;
    int exit_status_ = -1, end_signal_ = 0;
    std::string out_, err_;
};

#endif
