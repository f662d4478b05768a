// How gtest shows a case of the chip tests' parameterized suites in its messages: by the name
// that each case struct carries in a member `name`, not by its bytes. A test file brings the
// printer in beside its case structs, where gtest looks for it, with
// `using case_printer::operator<<;`.
#ifndef HEXPUSH_TESTS_CHIP_CASE_PRINTER_H
#define HEXPUSH_TESTS_CHIP_CASE_PRINTER_H

#include <ostream>
#include <utility>

namespace case_printer {

template <typename Case, typename = decltype(std::declval<const Case&>().name)>
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

}  // namespace case_printer

#endif
