// The C locale: setlocale's answers for every category and name, the
// conventions and language texts as the host C library gives them in its C
// locale, and the locale objects.
#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include "locale_host.h"
#include "tests/harness/harness.h"

// The variables setlocale(..., "") reads, cleared so the host's own
// environment plays no part.
static void clear_locale_environment()
{
    const char *names[] = {"LC_ALL",      "LC_CTYPE", "LC_NUMERIC", "LC_TIME",
                           "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LANG"};
    for (const char *name : names)
        unsetenv(name);
}

TEST(setlocale_names_the_c_and_utf8_locales)
{
    clear_locale_environment();
    struct row {
        const char *name;  // null: a query
        const char *answer;
    };
    static const row ROWS[] = {
        {"C", "C"},           {nullptr, "C"},        {"POSIX", "C"},      {"", "C"},
        {"c", nullptr},       {"C.UTF-8", "C.UTF-8"}, {nullptr, "C.UTF-8"}, {"C", "C"},
        {"C.utf8", "C.UTF-8"}, {"POSIX", "C"},        {"C.utf-8", "C.UTF-8"}, {"C.UTF8", "C.UTF-8"},
        {"de_DE.UTF-8", nullptr}, {nullptr, "C.UTF-8"}, {"en_US", nullptr}, {"POSIX ", nullptr},
        {"CC", nullptr},     {"C.", nullptr},       {"C.UTF-16", nullptr}, {"C.UTF-8 ", nullptr},
        {"C", "C"},
    };
    const int categories[] = {LC_CTYPE,    LC_NUMERIC,  LC_TIME, LC_COLLATE,
                              LC_MONETARY, LC_MESSAGES, LC_ALL};
    for (int category : categories) {
        for (const row &r : ROWS) {
            th::set_case(r.name == nullptr ? "(query)" : r.name);
            CHECK_STR(setlocale(category, r.name), r.answer);
        }
    }
    th::set_case("categories");
    CHECK_STR(setlocale(-1, "C"), nullptr);
    CHECK_STR(setlocale(7, nullptr), nullptr);
    CHECK_STR(setlocale(LC_ALL, nullptr), "C");
}

TEST(categories_in_different_locales_have_a_composite_name)
{
    clear_locale_environment();
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_STR(setlocale(LC_CTYPE, "C.UTF-8"), "C.UTF-8");
    CHECK_STR(setlocale(LC_NUMERIC, nullptr), "C");
    static const char COMPOSITE[] = "LC_CTYPE=C.UTF-8;LC_NUMERIC=C;LC_TIME=C;LC_COLLATE=C;"
                                    "LC_MONETARY=C;LC_MESSAGES=C";
    CHECK_STR(setlocale(LC_ALL, nullptr), COMPOSITE);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    // The composite name restores what it names, and only a whole one does.
    CHECK_STR(setlocale(LC_ALL, COMPOSITE), COMPOSITE);
    CHECK_STR(setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    CHECK_STR(setlocale(LC_TIME, "C.UTF-8"), "C.UTF-8");
    CHECK_STR(setlocale(LC_ALL, nullptr), "LC_CTYPE=C.UTF-8;LC_NUMERIC=C;LC_TIME=C.UTF-8;"
                                          "LC_COLLATE=C;LC_MONETARY=C;LC_MESSAGES=C");
    const char *refused[] = {
        "LC_CTYPE=C.UTF-8",
        "LC_CTYPE=C;LC_NUMERIC=C;LC_TIME=C;LC_COLLATE=C;LC_MONETARY=C;LC_MESSAGES=de_DE",
        "LC_CTYPE=C;LC_CTYPE=C;LC_TIME=C;LC_COLLATE=C;LC_MONETARY=C;LC_MESSAGES=C",
        "LC_CTYPE=C;LC_NUMERIC=C;LC_TIME=C;LC_COLLATE=C;LC_MONETARY=C;LC_PAPER=C",
    };
    for (const char *name : refused) {
        th::set_case(name);
        CHECK_STR(setlocale(LC_ALL, name), nullptr);
        CHECK_STR(setlocale(LC_CTYPE, name), nullptr);
    }
    CHECK_STR(setlocale(LC_TIME, nullptr), "C.UTF-8");
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
}

TEST(the_empty_name_takes_each_category_from_the_environment)
{
    struct row {
        const char *lc_all, *lc_ctype, *lang;  // null: unset
        const char *all_answer;                // setlocale(LC_ALL, "")
    };
    static const row ROWS[] = {
        {nullptr, nullptr, nullptr, "C"},
        {nullptr, nullptr, "", "C"},
        {nullptr, nullptr, "POSIX", "C"},
        {nullptr, nullptr, "C.UTF-8", "C.UTF-8"},
        {nullptr, nullptr, "en_US.UTF-8", "C.UTF-8"},
        {nullptr, nullptr, "de_DE.utf8@euro", "C.UTF-8"},
        {"sv_SE.UTF-8", nullptr, "C", "C.UTF-8"},
        {"", nullptr, "fr_FR.utf-8", "C.UTF-8"},
        {"C", nullptr, "en_US.UTF-8", "C"},
        {nullptr, "en_GB.UTF-8", "C",
         "LC_CTYPE=C.UTF-8;LC_NUMERIC=C;LC_TIME=C;LC_COLLATE=C;LC_MONETARY=C;LC_MESSAGES=C"},
        {nullptr, nullptr, "en_US", nullptr},
        {nullptr, nullptr, "en_US.ISO-8859-1", nullptr},
        {nullptr, "en_US.ISO-8859-1", "C.UTF-8", nullptr},
        {nullptr, nullptr, "./UTF-8", nullptr},
    };
    long index = 0;
    for (const row &r : ROWS) {
        th::set_case(index++);
        clear_locale_environment();
        CHECK_STR(setlocale(LC_ALL, "C"), "C");
        if (r.lc_all != nullptr)
            setenv("LC_ALL", r.lc_all, 1);
        if (r.lc_ctype != nullptr)
            setenv("LC_CTYPE", r.lc_ctype, 1);
        if (r.lang != nullptr)
            setenv("LANG", r.lang, 1);
        CHECK_STR(setlocale(LC_ALL, ""), r.all_answer);
        // A refused name changes nothing.
        if (r.all_answer == nullptr)
            CHECK_STR(setlocale(LC_ALL, nullptr), "C");
    }
    clear_locale_environment();
    setenv("LANG", "en_US.UTF-8", 1);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_STR(setlocale(LC_MESSAGES, ""), "C.UTF-8");
    CHECK_STR(setlocale(LC_CTYPE, nullptr), "C");
    CHECK(newlocale(LC_ALL_MASK, "", nullptr) == newlocale(LC_ALL_MASK, "C.UTF-8", nullptr));
    clear_locale_environment();
    CHECK_STR(setlocale(LC_ALL, ""), "C");
}

TEST(mb_cur_max_and_codeset_follow_lc_ctype)
{
    clear_locale_environment();
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_EQ(MB_CUR_MAX, 1ul);
    CHECK_STR(nl_langinfo(CODESET), "ANSI_X3.4-1968");
    CHECK_STR(setlocale(LC_NUMERIC, "C.UTF-8"), "C.UTF-8");
    CHECK_EQ(MB_CUR_MAX, 1ul);
    CHECK_STR(nl_langinfo(CODESET), "ANSI_X3.4-1968");
    CHECK_STR(setlocale(LC_CTYPE, "C.UTF-8"), "C.UTF-8");
    CHECK_EQ(MB_CUR_MAX, 4ul);
    CHECK_STR(nl_langinfo(CODESET), "UTF-8");
    CHECK_STR(nl_langinfo(D_T_FMT), "%a %b %e %H:%M:%S %Y");

    // uselocale overrides the global locale for this thread's calls.
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    CHECK(uselocale(c) == LC_GLOBAL_LOCALE);
    CHECK_EQ(MB_CUR_MAX, 1ul);
    CHECK_STR(nl_langinfo(CODESET), "ANSI_X3.4-1968");
    CHECK_STR(setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    CHECK(uselocale(LC_GLOBAL_LOCALE) == c);
    CHECK_EQ(MB_CUR_MAX, 4ul);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_EQ(MB_CUR_MAX, 1ul);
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

TEST(locale_objects_name_their_categories_locales)
{
    clear_locale_environment();
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    errno = 0;
    locale_t a = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t b = newlocale(LC_CTYPE_MASK, "POSIX", nullptr);
    CHECK(a != nullptr);
    CHECK(a == b);
    CHECK(duplocale(a) == a);
    CHECK(duplocale(LC_GLOBAL_LOCALE) == a);
    CHECK_EQ(errno, 0);

    locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    locale_t ctype_only = newlocale(LC_CTYPE_MASK, "C.utf8", a);
    CHECK(utf8 != nullptr && ctype_only != nullptr);
    CHECK(utf8 != a && ctype_only != utf8);
    CHECK_STR(nl_langinfo_l(CODESET, utf8), "UTF-8");
    CHECK_STR(nl_langinfo_l(CODESET, ctype_only), "UTF-8");
    CHECK_STR(nl_langinfo_l(CODESET, a), "ANSI_X3.4-1968");
    // The base's other categories stay; the named ones change.
    CHECK(newlocale(LC_ALL_MASK & ~LC_CTYPE_MASK, "C.UTF-8", ctype_only) == utf8);
    CHECK(newlocale(LC_CTYPE_MASK, "C", utf8) != a);
    CHECK(newlocale(LC_ALL_MASK, "C", utf8) == a);
    CHECK(newlocale(0, "C", utf8) == utf8);
    CHECK(duplocale(utf8) == utf8);
    CHECK_STR(setlocale(LC_CTYPE, "C.UTF-8"), "C.UTF-8");
    CHECK(duplocale(LC_GLOBAL_LOCALE) == ctype_only);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    freelocale(utf8);
    freelocale(ctype_only);

    const char *refused[] = {"de_DE", "de_DE.UTF-8", "C.UTF-16", "c"};
    for (const char *name : refused) {
        th::set_case(name);
        errno = 0;
        CHECK(newlocale(LC_ALL_MASK, name, nullptr) == nullptr);
        CHECK_EQ(errno, ENOENT);
    }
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
