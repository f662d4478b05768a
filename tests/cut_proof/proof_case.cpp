// The proof's cases and their names (see proof_case.h).
#include "tests/cut_proof/proof_case.h"

namespace cut_proof {

const char* kind_name(fault_kind kind) {
    switch (kind) {
        case fault_kind::cut:
            return "cut";
        case fault_kind::flip:
            return "flip";
        case fault_kind::drop:
            return "drop";
        case fault_kind::twice:
            return "double";
    }
    return "?";
}

std::string case_name(const proof_case& c) {
    return std::string(c.chip->name) + " " + c.run->name + " " + kind_name(c.what.kind) + " " +
           std::to_string(c.what.at) + (c.verify ? " verify" : "");
}

std::vector<proof_case> all_cases(const std::vector<const pic_part*>& chips,
                                  const std::vector<download>& runs, size_t stride,
                                  host_modes modes) {
    std::vector<proof_case> cases;
    for (const pic_part* chip : chips) {
        for (const download& run : runs) {
            for (size_t at = 0; at < run.stream.size(); at += stride) {
                for (const fault_kind kind :
                     {fault_kind::cut, fault_kind::flip, fault_kind::drop, fault_kind::twice}) {
                    if (modes != host_modes::verify)
                        cases.push_back({chip, &run, {kind, at}, false});
                    if (modes != host_modes::plain)
                        cases.push_back({chip, &run, {kind, at}, true});
                }
            }
        }
    }
    return cases;
}

}  // namespace cut_proof
