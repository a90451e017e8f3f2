// The compiler's C++ wrappers of the wide headers, and <string_view>,
// which needs them, build on this library's and reach its functions
// through std::.
#include <cuchar>
#include <cwchar>
#include <cwctype>
#include <string_view>

#include "tests/harness/harness.h"

TEST(cwchar_cwctype_and_cuchar_reach_the_library)
{
    std::mbstate_t state{};
    wchar_t wc = 0;
    CHECK_EQ(std::mbrtowc(&wc, "a", 1, &state), 1ul);
    CHECK(std::iswalpha(static_cast<std::wint_t>(wc)));
    CHECK_EQ(std::wcslen(L"abc"), 3ul);
    CHECK_EQ(std::towupper(L'q'), static_cast<std::wint_t>(L'Q'));
    char32_t c32 = 0;
    CHECK_EQ(std::mbrtoc32(&c32, "z", 1, &state), 1ul);
    wchar_t out[8];
    CHECK_EQ(std::swprintf(out, 8, L"%d", 42), 2);
    CHECK_EQ(std::wcstol(out, nullptr, 10), 42l);
    std::wstring_view view(L"wide text");
    CHECK_EQ(view.find(L"text"), 5ul);
    CHECK(view.substr(0, 4) == L"wide");
}
