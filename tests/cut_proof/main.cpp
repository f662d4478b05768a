// cut_proof: the zero-brick proof on the simulated chip. For each chip and each of the two
// downloads of the fixture (A into a chip with only the bootloader, B over A) it plays hexpush's
// byte stream cut after each byte, and whole with each byte damaged, dropped or doubled, one
// fault per run, each run on a fresh hexpush-chip, and judges the board after it (proof_run.h);
// the host either downloads as hexpush does by default or takes hexpush --verify's step before
// ED (--verify, --both). Runs go side by side (-j); a summary ends the output, with a line of its
// own for the cases that are undetectable without the verify step (a flipped address byte of a
// frame, which no bootloader can see), and the exit status is 1 when any run failed, each
// failure and each undetectable case named by its case, its stream position and its fault.
// tools/cut-proof builds and runs it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simulators/common/monotonic_seconds.h"
#include "tests/cut_proof/fixture.h"
#include "tests/cut_proof/proof_case.h"
#include "tests/cut_proof/proof_run.h"
#include "tests/cut_proof/stop_signals.h"
#include "tests/cut_proof/stream.h"

namespace {

using namespace cut_proof;

const char HELP[] = R"(Usage: cut_proof [OPTION]...
Plays hexpush's downloads of two programs (A into a chip with only the bootloader, then B over A)
to the bootloader firmware on hexpush-chip, cut after each byte and with each byte flipped
(bit 0), dropped or doubled, and checks each board after it: after a reset it starts the old
program, the new one or none, never a mix; its bootloader answers EA; a full download with
hexpush then succeeds and leaves the new file. Without the verify step, a run whose only fault
is a flipped address byte of a frame and whose board starts a program unlike both files is
undetectable without verify (the frame's checksum covers its data only): neither a pass nor a
failure. With it, every run must pass.

  -j N, --jobs N     runs at once (default: the number of CPUs)
  --stride K         every Kth byte of each stream only (default 1: every byte)
  --chip NAME        a chip to run on (repeatable; default 16f877 and 16f877a)
  --verify           the host reads every word back before ED, as hexpush --verify does, and
                     sends ED only when all match (the cases' names end in "verify")
  --both             each case twice: without the verify step and with it
  --case NAME        only the case of that name, e.g. "16f877 B-over-A drop 57" or
                     "16f877 B-over-A flip 2 verify" (repeatable)
  --add-case NAME    the case of that name besides those the other options pick (repeatable)
  --keep DIR         leave the chip's log of each failing run in DIR (<case name>.log)
  -v, --verbose      a line for every run, not only for the failures
  -h, --help         this text
Exit status: 0 when no run failed (undetectable runs aside), 1 when one failed, 2 on a wrong
command line.
)";

struct settings {
    unsigned jobs = 0;
    size_t stride = 1;
    std::vector<const pic_part*> chips;
    host_modes modes = host_modes::plain;
    std::vector<std::string> only;
    std::vector<std::string> added;
    std::string keep;
    bool verbose = false;
};

bool parse(int argc, char** argv, settings& s) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "-h" || arg == "--help") {
            fputs(HELP, stdout);
            exit(0);
        } else if (arg == "-v" || arg == "--verbose") {
            s.verbose = true;
        } else if (arg == "-j" || arg == "--jobs") {
            if (!value(v) || atoi(v.c_str()) <= 0)
                return false;
            s.jobs = static_cast<unsigned>(atoi(v.c_str()));
        } else if (arg.rfind("-j", 0) == 0 && arg.size() > 2 && atoi(arg.c_str() + 2) > 0) {
            s.jobs = static_cast<unsigned>(atoi(arg.c_str() + 2));
        } else if (arg == "--stride") {
            if (!value(v) || atoi(v.c_str()) <= 0)
                return false;
            s.stride = static_cast<size_t>(atoi(v.c_str()));
        } else if (arg == "--chip") {
            if (!value(v) || pic_part_named(v) == nullptr)
                return false;
            s.chips.push_back(pic_part_named(v));
        } else if (arg == "--verify") {
            s.modes = host_modes::verify;
        } else if (arg == "--both") {
            s.modes = host_modes::both;
        } else if (arg == "--add-case") {
            if (!value(v))
                return false;
            s.added.push_back(v);
        } else if (arg == "--keep") {
            if (!value(s.keep))
                return false;
        } else if (arg == "--case") {
            if (!value(v))
                return false;
            s.only.push_back(v);
        } else {
            return false;
        }
    }
    if (s.chips.empty())
        s.chips = {pic_part_named("16f877"), pic_part_named("16f877a")};
    if (s.jobs == 0) {
        const unsigned cpus = std::thread::hardware_concurrency();
        s.jobs = cpus > 0 ? cpus : 1;
    }
    return true;
}

// The cases of these names, from every case of the chips in both modes; false, with the name
// in error, when one names none.
bool named_cases(const std::vector<std::string>& names, const std::vector<proof_case>& every,
                 std::vector<proof_case>& into, std::string& error) {
    for (const std::string& name : names) {
        const size_t before = into.size();
        for (const proof_case& c : every) {
            if (case_name(c) == name)
                into.push_back(c);
        }
        if (into.size() == before) {
            error = name;
            return false;
        }
    }
    return true;
}

// A run whose waits the simulation could not be shown to have met is run again with longer ones.
case_result run_with_patience(const proof_case& c, const std::string& keep) {
    case_result result;
    for (double patience = 1; patience <= 4; patience *= 2) {
        result = run_case(c, patience, keep);
        if (!result.too_slow)
            return result;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    settings s;
    if (!parse(argc, argv, s)) {
        fputs("cut_proof: wrong command line; cut_proof --help tells its options\n", stderr);
        return 2;
    }
    end_chips_on_stop_signals();
    const double start = monotonic_seconds();
    std::string error;
    if (!load_fixtures(error)) {
        fprintf(stderr, "cut_proof: %s\n", error.c_str());
        return 1;
    }
    std::vector<download> runs = {{"A-into-blank", &no_program(), &file_a(), {}},
                                  {"B-over-A", &file_a(), &file_b(), {}}};
    for (download& run : runs) {
        run.stream = capture_stream(run.new_program->path, error);
        if (run.stream.turns.empty()) {
            fprintf(stderr, "cut_proof: the stream of %s: %s\n", run.name, error.c_str());
            return 1;
        }
    }
    const std::vector<proof_case> every = all_cases(s.chips, runs, 1, host_modes::both);
    std::vector<proof_case> cases;
    if (s.only.empty())
        cases = all_cases(s.chips, runs, s.stride, s.modes);
    if (!named_cases(s.only, every, cases, error) || !named_cases(s.added, every, cases, error)) {
        fprintf(stderr, "cut_proof: no case is called \"%s\"\n", error.c_str());
        return 2;
    }

    std::atomic<size_t> next{0};
    std::mutex output;
    size_t passed = 0, undetectable = 0;
    std::map<std::string, size_t> failures;  // by chip, download and fault
    const auto worker = [&]() {
        for (size_t i = next++; i < cases.size(); i = next++) {
            const proof_case& c = cases[i];
            const double began = monotonic_seconds();
            const case_result result = run_with_patience(c, s.keep);
            const double took = monotonic_seconds() - began;
            const std::lock_guard<std::mutex> lock(output);
            const std::string name = case_name(c);
            const std::string at = where(c.run->stream, c.what.at);
            if (result.passed) {
                passed++;
                if (s.verbose)
                    printf("ok   %s (%s) [%.1f s]: %s\n", name.c_str(), at.c_str(), took,
                           result.what.c_str());
            } else if (result.undetectable) {
                undetectable++;
                printf("UNDETECTABLE WITHOUT VERIFY %s (%s) [%.1f s]: %s\n", name.c_str(),
                       at.c_str(), took, result.what.c_str());
            } else {
                failures[std::string(c.chip->name) + " " + c.run->name + " " +
                         kind_name(c.what.kind) + (c.verify ? " verify" : "")]++;
                printf("FAIL %s (%s) [%.1f s]: %s\n", name.c_str(), at.c_str(), took,
                       result.what.c_str());
            }
            fflush(stdout);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < s.jobs && j < cases.size(); j++)
        workers.emplace_back(worker);
    for (std::thread& w : workers)
        w.join();

    for (const auto& [group, count] : failures)
        printf("failed: %s: %zu\n", group.c_str(), count);
    const size_t failed = cases.size() - passed - undetectable;
    if (undetectable != 0)
        printf(
            "undetectable without verify: %zu (a flipped address byte of a frame, which its "
            "checksum does not cover: the frame was written at another address)\n",
            undetectable);
    std::string chips;
    for (const pic_part* chip : s.chips)
        chips += std::string(chips.empty() ? "" : ", ") + chip->name;
    size_t verified = 0;
    for (const proof_case& c : cases)
        verified += c.verify ? 1 : 0;
    const char* modes = verified == 0              ? "without verify"
                        : verified == cases.size() ? "with verify"
                                                   : "without and with verify";
    printf(
        "cut-proof: %zu runs, %zu of %zu passed, %zu undetectable without verify, %zu failed, "
        "%.0f s (%s; %s; streams of %zu and %zu bytes, stride %zu, -j %u)\n",
        cases.size(), passed, cases.size(), undetectable, failed, monotonic_seconds() - start,
        chips.c_str(), modes, runs[0].stream.size(), runs[1].stream.size(), s.stride, s.jobs);
    return failed == 0 ? 0 : 1;
}
