// Names for the cases of parameterized tests. A case's name is part of its test's name, so it must
// be readable, the same at every build (no addresses, no raw bytes) and made of letters, digits
// and underscores only.
#ifndef HEXPUSH_TESTS_SUPPORT_CASE_NAMES_H
#define HEXPUSH_TESTS_SUPPORT_CASE_NAMES_H

#include <gtest/gtest.h>

#include <string>
#include <tuple>

// The name generator for case structs that carry their own name in a member `name`.
struct case_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// The name generator for case structs named by a function name_of(const Case&), found next to
// the struct.
struct named_by_function {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return name_of(info.param);
    }
};

// The name generator for a combination of case tables (testing::Combine) whose case structs each
// carry their name in a member `name`: the names joined in order, so that a signal "Sigint" and a
// phase "WhileSearching" make "SigintWhileSearching".
struct combined_case_name {
    template <typename... Cases>
    std::string operator()(const testing::TestParamInfo<std::tuple<Cases...>>& info) const {
        return joined_case_names(info.param);
    }

    template <typename... Cases>
    static std::string joined_case_names(const std::tuple<Cases...>& combination) {
        return std::apply([](const Cases&... c) { return (std::string(c.name) + ...); },
                          combination);
    }
};

// text with every character that a test name may not hold left out.
inline std::string name_part(const std::string& text) {
    std::string out;
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

// A number in upper-case hexadecimal digits, without a prefix: 0x3F8 gives "3F8".
inline std::string hex_part(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return out;
}

#endif
