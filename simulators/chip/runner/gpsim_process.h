// gpsim as a child process: started in a process group of its own (a Ctrl-C at the terminal
// reaches hexpush-chip alone, which then ends gpsim in order), its standard input a pipe that is
// never left at end of file (gpsim would spin), its output to a file that only a failure message
// shows, and two more pipes to the module: requests to it, answer lines from it
// (simulators/chip/link_contract.h).
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_GPSIM_PROCESS_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_GPSIM_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace chip {

class gpsim_process {
  public:
    // Starts `gpsim -i script` with environment added to its own; output goes to output_file.
    gpsim_process(const std::string& script, const std::vector<std::string>& environment,
                  const std::string& output_file);
    ~gpsim_process();
    gpsim_process(const gpsim_process&) = delete;
    gpsim_process& operator=(const gpsim_process&) = delete;

    bool started() const { return pid_ > 0; }
    // A command line for gpsim's prompt.
    void command(const std::string& line);
    // A request byte for the module.
    void request(char what);
    // The descriptor that the module's answers arrive on, for poll; it hangs up when gpsim ends.
    int answers_fd() const { return answers_fd_; }
    // Reads what has arrived; true and the line in line when a whole answer line is there.
    // False at a hang-up with nothing left.
    bool read_answers();
    bool next_answer(std::string& line);
    // Waits up to seconds for gpsim to end, then kills it; its exit status, or -1.
    int wait(double seconds);

  private:
    pid_t pid_ = -1;
    int input_fd_ = -1, requests_fd_ = -1, answers_fd_ = -1;
    std::string answers_;
};

}  // namespace chip

#endif
