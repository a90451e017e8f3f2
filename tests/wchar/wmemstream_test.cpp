// open_wmemstream: wide characters and a wide count published at each
// fflush and fclose, the data ended by a null wide character, positions in
// wide characters, growth from the arena.
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

namespace {

// The published data is the first want_size characters of want, with a
// null wide character after them.
void check_published(const wchar_t *buf, size_t size, const wchar_t *want, size_t want_size)
{
    CHECK_EQ(size, want_size);
    if (size == want_size) {
        CHECK(wmemcmp(buf, want, want_size) == 0);
        CHECK_EQ(static_cast<long>(buf[size]), 0L);
    }
}

}  // namespace

TEST(open_wmemstream_refuses_null_pointers_and_starts_empty_and_wide)
{
    wchar_t *buf = nullptr;
    size_t size = 7;
    errno = 0;
    CHECK(open_wmemstream(nullptr, &size) == nullptr);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK(open_wmemstream(&buf, nullptr) == nullptr);
    CHECK_EQ(errno, EINVAL);

    FILE *f = open_wmemstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK(buf != nullptr);
    CHECK_EQ(size, 0ul);
    CHECK(fwide(f, 0) > 0);
    CHECK_EQ(fileno(f), -1);
    CHECK_EQ(ftell(f), 0);
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(size, 0ul);
    CHECK_EQ(static_cast<long>(buf[0]), 0L);
}

// Every wide character is stored as it is, in either locale: the stream
// holds wchar_t values, not multibyte text.
TEST(open_wmemstream_publishes_wide_characters_and_their_count)
{
    const wchar_t text[] = {L'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0xFF, L'z', 0};
    const char *locales[] = {"C", "C.UTF-8"};
    for (const char *name : locales) {
        th::set_case(name);
        CHECK(setlocale(LC_ALL, name) != nullptr);
        wchar_t *buf;
        size_t size;
        FILE *f = open_wmemstream(&buf, &size);
        CHECK(f != nullptr);
        if (f == nullptr)
            continue;
        CHECK_EQ(fputwc(text[0], f), static_cast<wint_t>(text[0]));
        CHECK_EQ(size, 0ul);  // nothing is published before fflush
        CHECK_EQ(fflush(f), 0);
        check_published(buf, size, text, 1);
        CHECK_EQ(fputws(text + 1, f), 0);
        CHECK_EQ(ftell(f), 7);
        CHECK_EQ(fflush(f), 0);
        check_published(buf, size, text, 7);
        CHECK_EQ(fputwc(L'!', f), static_cast<wint_t>(L'!'));
        CHECK_EQ(fclose(f), 0);
        const wchar_t whole[] = {L'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0xFF, L'z', L'!', 0};
        check_published(buf, size, whole, 8);
    }
    setlocale(LC_ALL, "C");
}

TEST(open_wmemstream_takes_the_wide_printf_forms_output_as_characters)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    wchar_t *buf;
    size_t size;
    FILE *f = open_wmemstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fwprintf(f, L"%d-%ls|%s|", 42, L"\u00fc\u20ac", "\xc3\xa9t\xc3\xa9"), 10);
    CHECK_EQ(fclose(f), 0);
    check_published(buf, size, L"42-\u00fc\u20ac|\u00e9t\u00e9|", 10);
    // Output that makes no character in the locale is an error, as for
    // swprintf; what came before it stays.
    f = open_wmemstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    errno = 0;
    CHECK_EQ(fwprintf(f, L"ok%c", 0xFF), -1);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(fclose(f), 0);
    check_published(buf, size, L"ok", 2);
    setlocale(LC_ALL, "C");
}

// The buffer grows from the arena as the data does; each publish gives the
// buffer the stream writes in now.
TEST(open_wmemstream_grows_through_the_allocator)
{
    wchar_t *buf;
    size_t size;
    FILE *f = open_wmemstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    wchar_t want[301];
    size_t used_before = libc::heap_used;
    for (size_t i = 0; i < 300; ++i) {
        want[i] = static_cast<wchar_t>(0x400 + i);
        CHECK_EQ(fputwc(want[i], f), static_cast<wint_t>(want[i]));
    }
    want[300] = 0;
    CHECK_EQ(fflush(f), 0);
    CHECK(buf == reinterpret_cast<wchar_t *>(f->buf));
    CHECK_GE(f->buf_size, 301 * sizeof(wchar_t));
    CHECK_GT(libc::heap_used, used_before + 300 * sizeof(wchar_t));
    check_published(buf, size, want, 300);
    CHECK_EQ(fclose(f), 0);
    check_published(buf, size, want, 300);
}

// The size published is the smaller of the data's length and the position;
// the null wide character stays at the end of the data; a write after a
// seek past the end fills the gap with null wide characters.
TEST(open_wmemstream_positions_count_wide_characters)
{
    wchar_t *buf;
    size_t size;
    FILE *f = open_wmemstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputws(L"hello", f), 0);
    struct {
        long offset;
        int whence;
        long tell;        // after the seek, -1 when it fails
        size_t published;  // by the fflush after it
    } steps[] = {
        {2, SEEK_SET, 2, 2}, {1, SEEK_CUR, 3, 3}, {0, SEEK_END, 5, 5},
        {8, SEEK_SET, 8, 5}, {-1, SEEK_SET, -1, 5}, {-6, SEEK_END, -1, 5},
        {-2, SEEK_END, 3, 3},
    };
    for (long i = 0; i < static_cast<long>(sizeof steps / sizeof steps[0]); ++i) {
        th::set_case(i);
        errno = 0;
        int sought = fseek(f, steps[i].offset, steps[i].whence);
        if (steps[i].tell < 0) {
            CHECK_EQ(sought, -1);
            CHECK_EQ(errno, EINVAL);
        } else {
            CHECK_EQ(sought, 0);
            CHECK_EQ(ftell(f), steps[i].tell);
        }
        CHECK_EQ(fflush(f), 0);
        CHECK_EQ(size, steps[i].published);
        CHECK(wmemcmp(buf, L"hello", 6) == 0);
    }
    fpos_t at;
    CHECK_EQ(fgetpos(f, &at), 0);
    CHECK_EQ(static_cast<long>(at), 3L);
    CHECK_EQ(fseek(f, 8, SEEK_SET), 0);
    CHECK_EQ(fputwc(L'!', f), static_cast<wint_t>(L'!'));
    CHECK_EQ(fclose(f), 0);
    const wchar_t filled[] = {L'h', L'e', L'l', L'l', L'o', 0, 0, 0, L'!', 0};
    check_published(buf, size, filled, 9);
}

// Read back after a seek, as any memory stream can be.
TEST(open_wmemstream_reads_back_its_characters)
{
    wchar_t *buf;
    size_t size;
    FILE *f = open_wmemstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputws(L"x\u20acy", f), 0);
    CHECK_EQ(fseek(f, 1, SEEK_SET), 0);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(0x20AC));
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'y'));
    CHECK_EQ(fgetwc(f), WEOF);
    CHECK_EQ(feof(f), 1);
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(size, 3ul);
}
