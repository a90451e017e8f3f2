// The C locale: setlocale's answers for every category and name, the
// conventions and language texts as the host C library gives them in its C
// locale, and the locale objects.
#include <errno.h>
#include <langinfo.h>
#include <locale.h>

#include "locale_host.h"
#include "tests/harness/harness.h"

TEST(setlocale_names_only_the_c_locale)
{
    struct row {
        const char *name;  // null: a query
        bool accepted;
    };
    static const row ROWS[] = {
        {nullptr, true}, {"C", true},       {"POSIX", true},  {"", true},
        {"c", false},    {"C.UTF-8", false}, {"en_US", false}, {"POSIX ", false},
        {"CC", false},
    };
    const int categories[] = {LC_CTYPE,    LC_NUMERIC,  LC_TIME, LC_COLLATE,
                              LC_MONETARY, LC_MESSAGES, LC_ALL};
    for (int category : categories) {
        for (const row &r : ROWS) {
            th::set_case(r.name == nullptr ? "(query)" : r.name);
            const char *answer = setlocale(category, r.name);
            CHECK_STR(answer, r.accepted ? "C" : nullptr);
        }
    }
    th::set_case("categories");
    CHECK_STR(setlocale(-1, "C"), nullptr);
    CHECK_STR(setlocale(7, nullptr), nullptr);
    CHECK_STR(setlocale(LC_ALL, nullptr), "C");
}

TEST(category_values_are_linux_values)
{
    CHECK_EQ(LC_CTYPE, 0);
    CHECK_EQ(LC_NUMERIC, 1);
    CHECK_EQ(LC_TIME, 2);
    CHECK_EQ(LC_COLLATE, 3);
    CHECK_EQ(LC_MONETARY, 4);
    CHECK_EQ(LC_MESSAGES, 5);
    CHECK_EQ(LC_ALL, 6);
    CHECK_EQ(LC_ALL_MASK, 0x3f);
}

TEST(localeconv_gives_the_c_conventions_as_the_host_does)
{
    const lconv *c = localeconv();
    CHECK(c != nullptr);
    CHECK(localeconv() == c);
    long index = 0;
#define LCONV_TEXT(name)                          \
    th::set_case(#name);                          \
    CHECK_STR(c->name, HOST_LCONV_TEXTS[index]);  \
    ++index;
#define LCONV_NUMBER(name)
#include "lconv_fields.h"
#undef LCONV_TEXT
#undef LCONV_NUMBER
    CHECK_EQ(index, 10l);
    index = 0;
#define LCONV_TEXT(name)
#define LCONV_NUMBER(name)                                   \
    th::set_case(#name);                                     \
    CHECK_EQ(static_cast<int>(c->name), HOST_LCONV_NUMBERS[index]); \
    ++index;
#include "lconv_fields.h"
#undef LCONV_TEXT
#undef LCONV_NUMBER
    CHECK_EQ(index, 14l);
    CHECK_STR(c->decimal_point, ".");
}

TEST(nl_langinfo_gives_the_c_texts_as_the_host_does)
{
    long index = 0;
#define LANGINFO_ITEM(name)                              \
    th::set_case(#name);                                 \
    CHECK_STR(nl_langinfo(name), HOST_LANGINFO[index]);  \
    CHECK_STR(nl_langinfo_l(name, nullptr), HOST_LANGINFO[index]); \
    ++index;
#include "langinfo_items.h"
#undef LANGINFO_ITEM
    CHECK_EQ(index, 55l);
    CHECK_STR(nl_langinfo(CODESET), "ANSI_X3.4-1968");
    CHECK_STR(nl_langinfo(-1), "");
    CHECK_STR(nl_langinfo(100000), "");
}

TEST(locale_objects_are_the_c_locale)
{
    errno = 0;
    locale_t a = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t b = newlocale(LC_CTYPE_MASK, "POSIX", nullptr);
    CHECK(a != nullptr);
    CHECK(a == b);
    CHECK(duplocale(a) == a);
    CHECK(duplocale(LC_GLOBAL_LOCALE) == a);
    CHECK_EQ(errno, 0);

    CHECK(newlocale(LC_ALL_MASK, "de_DE", nullptr) == nullptr);
    CHECK_EQ(errno, ENOENT);
    errno = 0;
    CHECK(newlocale(1 << 12, "C", nullptr) == nullptr);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK(newlocale(LC_ALL_MASK, nullptr, nullptr) == nullptr);
    CHECK_EQ(errno, EINVAL);

    CHECK(uselocale(nullptr) == LC_GLOBAL_LOCALE);
    CHECK(uselocale(a) == LC_GLOBAL_LOCALE);
    CHECK(uselocale(nullptr) == a);
    CHECK(uselocale(LC_GLOBAL_LOCALE) == a);
    CHECK(uselocale(nullptr) == LC_GLOBAL_LOCALE);
    freelocale(a);
    CHECK_STR(setlocale(LC_ALL, nullptr), "C");
}
