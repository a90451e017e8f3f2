// The wide printf forms by the library's own rules: its engine lays out
// %c, %s, %lc and %ls, but their widths and a %s precision count wide
// characters, not bytes.
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

struct text_case {
    const wchar_t *format;
    const wchar_t *want;
};

void check_case(const text_case &c, int n, const wchar_t *out)
{
    CHECK_EQ(n, static_cast<int>(wcslen(c.want)));
    CHECK(wcscmp(out, c.want) == 0);
}

}  // namespace

// Where C fixes the result the host C library in C.UTF-8 gives the same;
// the cases marked "own" are this library's engine rules.
TEST(wide_widths_and_precisions_count_characters_in_utf8)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    wchar_t out[64];
    struct {
        text_case c;
        int kind;  // what the arguments are
    } cases[] = {
        {{L"[%5ls]", L"[   \u00e9\u20ac]"}, 0},
        {{L"[%-5ls]", L"[\u00e9\u20ac   ]"}, 0},
        {{L"[%3.1ls]", L"[  \u00e9]"}, 0},
        {{L"[%5s]", L"[  \u00e9t\u00e9]"}, 1},
        {{L"[%.2s]", L"[\u00e9t]"}, 1},
        {{L"[%6.2s]", L"[    \u00e9t]"}, 1},
        {{L"[%-6.2s]", L"[\u00e9t    ]"}, 1},
        {{L"[%05s]", L"[  \u00e9t\u00e9]"}, 1},
        {{L"[%.0s]", L"[]"}, 1},
        {{L"[%-4lc]", L"[\u20ac   ]"}, 2},
        {{L"[%4lc]", L"[   \u20ac]"}, 2},
        {{L"[%4c]", L"[   x]"}, 3},
        {{L"%d[%5s]%d", L"7[  \u00e9t\u00e9]8"}, 4},
    };
    for (long i = 0; i < static_cast<long>(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        const text_case &c = cases[i].c;
        int n = -1;
        switch (cases[i].kind) {
        case 0: n = swprintf(out, 64, c.format, L"\u00e9\u20ac"); break;
        case 1: n = swprintf(out, 64, c.format, "\xc3\xa9t\xc3\xa9"); break;
        case 2: n = swprintf(out, 64, c.format, static_cast<wint_t>(0x20AC)); break;
        case 3: n = swprintf(out, 64, c.format, 'x'); break;
        case 4: n = swprintf(out, 64, c.format, 7, "\xc3\xa9t\xc3\xa9", 8); break;
        }
        check_case(c, n, out);
    }
    setlocale(LC_ALL, "C");
}

// The engine's own choices stay, measured in characters.
TEST(wide_forms_keep_the_engines_own_text_rules)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    wchar_t out[64];
    int n = swprintf(out, 64, L"[%.*s]", -1, "\xc3\xa9t\xc3\xa9");  // a negative precision is 0
    check_case({L"", L"[]"}, n, out);
    n = swprintf(out, 64, L"[%.*s|%3s]", 1, "\xc3\xa9t\xc3\xa9", "\xc3\xa9");
    check_case({L"", L"[\u00e9|  \u00e9]"}, n, out);
    n = swprintf(out, 64, L"[%3lc]", static_cast<wint_t>(0xD800));  // no UTF-8 form: nothing at all
    check_case({L"", L"[]"}, n, out);
    n = swprintf(out, 64, L"[%8ls]", static_cast<wchar_t *>(nullptr));  // its null text unpadded
    check_case({L"", L"[(null)]"}, n, out);
    n = swprintf(out, 64, L"[%8s]", static_cast<char *>(nullptr));
    check_case({L"", L"[  (null)]"}, n, out);
    // Directives outside its grammar are echoed and still take their
    // arguments, so the text directives after them get theirs.
    n = swprintf(out, 64, L"%5hd|%*s|%3s", 1, 2, "ab", "\xc3\xa9");
    check_case({L"", L"%hd|%*s|  \u00e9"}, n, out);
    setlocale(LC_ALL, "C");
}

// In C every byte is a character: %lc's UTF-8 bytes are three of them.
TEST(wide_widths_count_the_c_locales_characters)
{
    CHECK(setlocale(LC_ALL, "C") != nullptr);
    wchar_t out[64];
    int n = swprintf(out, 64, L"[%5lc]", static_cast<wint_t>(0x20AC));
    check_case({L"", L"[  \u00e2\u0082\u00ac]"}, n, out);
    n = swprintf(out, 64, L"[%4.2s]", "\xe9\xe8x");
    check_case({L"", L"[  \u00e9\u00e8]"}, n, out);
}

// The stream form lays out the same way and counts what it wrote.
TEST(fwprintf_pads_to_characters_on_a_stream)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    FILE *f = tmpfile();
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fwprintf(f, L"[%4ls|%-3s]", L"\u20ac", "\xc3\xa9"), 10);
    CHECK_EQ(fflush(f), 0);
    rewind(f);
    char bytes[32] = {};
    size_t n = fread(bytes, 1, sizeof bytes - 1, f);
    const char want[] = "[   \xe2\x82\xac|\xc3\xa9  ]";
    CHECK_EQ(n, sizeof want - 1);
    CHECK_MEM(bytes, want, sizeof want - 1);
    fclose(f);
    setlocale(LC_ALL, "C");
}
