// Tables of (format, argument, expected output) rows checked through
// snprintf: the text and the returned count.
#ifndef TESTS_FORMAT_FORMAT_CASES_H
#define TESTS_FORMAT_FORMAT_CASES_H

#include <stdio.h>

#include "tests/harness/harness.h"

namespace fmt_test {

template <class T> struct format_case {
    const char *format;
    T value;
    const char *expected;
};

template <class T> void check_cases(const format_case<T> *cases, long n)
{
    for (long i = 0; i < n; ++i) {
        th::set_case(cases[i].format);
        char out[512];
        int count = snprintf(out, sizeof out, cases[i].format, cases[i].value);
        CHECK_STR(out, cases[i].expected);
        CHECK_EQ(count, static_cast<int>(th::length(cases[i].expected)));
    }
}

}  // namespace fmt_test

#define CHECK_TABLE(cases) fmt_test::check_cases(cases, sizeof cases / sizeof cases[0])

#endif
