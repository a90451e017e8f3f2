// iconv between every pair of its codesets, the byte-order marks, and the
// three errors at exactly the input they stop at, so that a caller
// resumes there; the stand-ins for characters ASCII and ISO-8859-1 lack.
#include <errno.h>
#include <iconv.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {

const iconv_t FAILED = reinterpret_cast<iconv_t>(-1);
constexpr size_t ERROR = static_cast<size_t>(-1);

// "aé€😀" in each codeset, marks as this library writes them.
struct encoded {
    const char *name;
    const char *bytes;
    size_t length;
};
const encoded TEXTS[] = {
    {"UTF-8", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 10},
    {"UTF-16", "\xff\xfe" "a\0\xe9\0\xac\x20\x3d\xd8\x00\xde", 12},
    {"UTF-16LE", "a\0\xe9\0\xac\x20\x3d\xd8\x00\xde", 10},
    {"UTF-16BE", "\0a\0\xe9\x20\xac\xd8\x3d\xde\x00", 10},
    {"UTF-32", "\xff\xfe\0\0" "a\0\0\0\xe9\0\0\0\xac\x20\0\0\x00\xf6\x01\x00", 20},
    {"UTF-32LE", "a\0\0\0\xe9\0\0\0\xac\x20\0\0\x00\xf6\x01\x00", 16},
    {"UTF-32BE", "\0\0\0a\0\0\0\xe9\0\0\x20\xac\x00\x01\xf6\x00", 16},
    {"WCHAR_T", "a\0\0\0\xe9\0\0\0\xac\x20\0\0\x00\xf6\x01\x00", 16},
};

struct run {
    size_t result;
    int error;
    size_t in_used;
    size_t out_used;
    char out[128];
};

run convert(iconv_t cd, const char *in, size_t in_length, size_t room = 128)
{
    run r = {};
    char *in_p = const_cast<char *>(in);
    size_t in_left = in_length;
    char *out_p = r.out;
    size_t out_left = room;
    errno = 0;
    r.result = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    r.error = errno;
    r.in_used = static_cast<size_t>(in_p - in);
    r.out_used = static_cast<size_t>(out_p - r.out);
    CHECK_EQ(r.in_used + in_left, in_length);
    CHECK_EQ(r.out_used + out_left, room);
    return r;
}

run convert_once(const char *to, const char *from, const char *in, size_t in_length, size_t room = 128)
{
    iconv_t cd = iconv_open(to, from);
    CHECK(cd != FAILED);
    run r = convert(cd, in, in_length, room);
    CHECK_EQ(iconv_close(cd), 0);
    return r;
}

}  // namespace

TEST(every_pair_of_codesets_converts_the_same_text)
{
    for (const encoded &from : TEXTS) {
        for (const encoded &to : TEXTS) {
            th::set_case(from.name);
            run r = convert_once(to.name, from.name, from.bytes, from.length);
            CHECK_EQ(r.result, 0ul);
            CHECK_EQ(r.in_used, from.length);
            CHECK_EQ(r.out_used, to.length);
            CHECK_MEM(r.out, to.bytes, to.length);
        }
    }
    // Names in any case, with or without the dash.
    const char *names[] = {"utf8", "Utf-16le", "us-ascii", "ANSI_X3.4-1968", "latin1", "ISO8859-1",
                           "utf-32//TRANSLIT", "ASCII//IGNORE//TRANSLIT", "wchar_t"};
    for (const char *name : names) {
        th::set_case(name);
        iconv_t cd = iconv_open(name, "UTF-8");
        CHECK(cd != FAILED);
        CHECK_EQ(iconv_close(cd), 0);
    }
    const char *refused[] = {"", "UTF-7", "UTF-8//BOGUS", "EBCDIC", "UTF-8 "};
    for (const char *name : refused) {
        th::set_case(name);
        errno = 0;
        CHECK(iconv_open(name, "UTF-8") == FAILED);
        CHECK_EQ(errno, EINVAL);
        CHECK(iconv_open("UTF-8", name) == FAILED);
    }
}

TEST(byte_order_marks_choose_the_order_of_utf16_and_utf32_input)
{
    struct row {
        const char *from;
        const char *bytes;
        size_t length;
        const char *utf8;
    };
    const row ROWS[] = {
        {"UTF-16", "\xfe\xff\0a", 4, "a"},
        {"UTF-16", "\xff\xfe" "a\0", 4, "a"},
        {"UTF-16", "\0a\0b", 4, "ab"},                     // no mark: big-endian
        {"UTF-16", "\xfe\xff\xfe\xff\0a", 6, "\xef\xbb\xbf" "a"},  // only the first is a mark
        {"UTF-16LE", "\xff\xfe" "a\0", 4, "\xef\xbb\xbf" "a"},
        {"UTF-32", "\0\0\xfe\xff\0\0\0a", 8, "a"},
        {"UTF-32", "\xff\xfe\0\0" "a\0\0\0", 8, "a"},
        {"UTF-32", "\0\0\0a", 4, "a"},
    };
    for (const row &r : ROWS) {
        th::set_case(r.from);
        run got = convert_once("UTF-8", r.from, r.bytes, r.length);
        CHECK_EQ(got.result, 0ul);
        CHECK_EQ(got.out_used, strlen(r.utf8));
        CHECK_MEM(got.out, r.utf8, strlen(r.utf8));
    }
    // After a reset the mark is read (and written) again.
    iconv_t cd = iconv_open("UTF-16", "UTF-16");
    run first = convert(cd, "\xff\xfe" "a\0", 4);
    CHECK_EQ(first.out_used, 4ul);
    CHECK_MEM(first.out, "\xff\xfe" "a\0", 4);
    run second = convert(cd, "b\0", 2);
    CHECK_EQ(second.out_used, 2ul);
    CHECK_MEM(second.out, "b\0", 2);
    CHECK_EQ(iconv(cd, nullptr, nullptr, nullptr, nullptr), 0ul);
    run third = convert(cd, "\0c", 2);
    CHECK_EQ(third.out_used, 4ul);
    CHECK_MEM(third.out, "\xff\xfe" "c\0", 4);
    iconv_close(cd);
}

TEST(errors_stop_at_the_character_they_concern)
{
    struct row {
        const char *from;
        const char *bytes;
        size_t length;
        int error;
        size_t in_used;  // where it stops
        size_t out_used; // bytes of UTF-32LE written before it
    };
    const row ROWS[] = {
        {"UTF-8", "ab\xc3", 3, EINVAL, 2, 8},
        {"UTF-8", "ab\xf0\x9f\x98", 5, EINVAL, 2, 8},
        {"UTF-8", "ab\xc0\x80", 4, EILSEQ, 2, 8},
        {"UTF-8", "a\xed\xa0\x80", 4, EILSEQ, 1, 4},
        {"UTF-8", "a\xf4\x90\x80\x80", 5, EILSEQ, 1, 4},
        {"UTF-8", "a\xe2\x82z", 4, EILSEQ, 1, 4},
        {"UTF-8", "\x80", 1, EILSEQ, 0, 0},
        {"ASCII", "ab\x80", 3, EILSEQ, 2, 8},
        {"UTF-16LE", "a\0b", 3, EINVAL, 2, 4},
        {"UTF-16LE", "a\0\x3d\xd8", 4, EINVAL, 2, 4},
        {"UTF-16LE", "a\0\x3d\xd8" "b\0", 6, EILSEQ, 2, 4},
        {"UTF-16LE", "a\0\x00\xde", 4, EILSEQ, 2, 4},
        {"UTF-16", "\xff", 1, EINVAL, 0, 0},
        {"UTF-32LE", "a\0\0\0\0\0\x11\0", 8, EILSEQ, 4, 4},
        {"UTF-32BE", "\0\0\xd8\0", 4, EILSEQ, 0, 0},
        {"WCHAR_T", "a\0\0\0b\0", 6, EINVAL, 4, 4},
    };
    long index = 0;
    for (const row &r : ROWS) {
        th::set_case(index++);
        run got = convert_once("UTF-32LE", r.from, r.bytes, r.length);
        CHECK_EQ(got.result, ERROR);
        CHECK_EQ(got.error, r.error);
        CHECK_EQ(got.in_used, r.in_used);
        CHECK_EQ(got.out_used, r.out_used);
    }
}

TEST(a_caller_resumes_after_each_error)
{
    // Fed a byte at a time, UTF-8 reports EINVAL until the character is
    // whole; the caller keeps the bytes and tries again with more.
    const char text[] = "x\xf0\x9f\x98\x80y";
    iconv_t cd = iconv_open("UTF-16BE", "UTF-8");
    char out[16];
    char *out_p = out;
    size_t out_left = sizeof out;
    size_t start = 0;
    for (size_t end = 1; end <= 6; ++end) {
        th::set_case(static_cast<long>(end));
        char *in_p = const_cast<char *>(text) + start;
        size_t in_left = end - start;
        errno = 0;
        size_t r = iconv(cd, &in_p, &in_left, &out_p, &out_left);
        bool whole = end == 1 || end == 5 || end == 6;
        CHECK_EQ(r, whole ? 0ul : ERROR);
        if (!whole)
            CHECK_EQ(errno, EINVAL);
        start = static_cast<size_t>(in_p - text);
    }
    CHECK_EQ(static_cast<size_t>(out_p - out), 8ul);
    CHECK_MEM(out, "\0x\xd8\x3d\xde\x00\0y", 8);

    // E2BIG: the output ends before a whole character; nothing of it is written.
    const encoded &utf8 = TEXTS[0];
    for (size_t room = 0; room < 16; ++room) {
        th::set_case(static_cast<long>(room));
        char all[64];
        size_t total = 0;
        char *in_p = const_cast<char *>(utf8.bytes);
        size_t in_left = utf8.length;
        int rounds = 0;
        while (in_left > 0 && rounds++ < 20) {
            char chunk[16];
            char *chunk_p = chunk;
            size_t chunk_left = room;
            errno = 0;
            size_t r = iconv(cd, &in_p, &in_left, &chunk_p, &chunk_left);
            size_t made = static_cast<size_t>(chunk_p - chunk);
            CHECK(r == 0 || errno == E2BIG);
            CHECK(made % 2 == 0);
            memcpy(all + total, chunk, made);
            total += made;
            if (room < 4)
                break;
        }
        if (room >= 4) {
            CHECK_EQ(total, TEXTS[3].length);
            CHECK_MEM(all, TEXTS[3].bytes, TEXTS[3].length);
        } else {
            CHECK_EQ(total, room >= 2 ? 2ul : 0ul);
        }
    }
    iconv_close(cd);
}

TEST(characters_the_target_lacks_have_stand_ins_counted_in_the_result)
{
    const char text[] = "\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d \xc3\x9f \xf0\x9f\x98\x80";
    struct row {
        const char *to;
        const char *out;
        size_t count;
    };
    const row ROWS[] = {
        {"ASCII", "? ? ?q? ? ?", 6},
        {"ASCII//TRANSLIT", "e EUR \"q\" ss ?", 6},
        {"ASCII//IGNORE", "  q  ", 6},
        {"ISO-8859-1", "\xe9 ? ?q? \xdf ?", 4},
        {"LATIN1//TRANSLIT", "\xe9 EUR \"q\" \xdf ?", 4},
        {"LATIN1//TRANSLIT//IGNORE", "\xe9 EUR \"q\" \xdf ", 4},
    };
    for (const row &r : ROWS) {
        th::set_case(r.to);
        run got = convert_once(r.to, "UTF-8", text, strlen(text));
        CHECK_EQ(got.result, r.count);
        CHECK_EQ(got.in_used, strlen(text));
        CHECK_EQ(got.out_used, strlen(r.out));
        CHECK_MEM(got.out, r.out, strlen(r.out));
    }
    // //IGNORE also skips input that is no character, and counts it.
    // ED A0 80 is three: no sequence begins ED A0.
    th::set_case("//IGNORE");
    run got = convert_once("UTF-8//IGNORE", "UTF-8", "a\xff" "b\xe2\x82z\xed\xa0\x80" "c", 10);
    CHECK_EQ(got.result, 5ul);
    CHECK_EQ(got.out_used, 4ul);
    CHECK_MEM(got.out, "abzc", 4);
    // An incomplete character at the end is still EINVAL.
    got = convert_once("UTF-8//IGNORE", "UTF-8", "a\xe2\x82", 3);
    CHECK_EQ(got.result, ERROR);
    CHECK_EQ(got.error, EINVAL);
    CHECK_EQ(got.in_used, 1ul);
}

TEST(descriptors_are_checked_and_given_back)
{
    iconv_t all[40];
    int opened = 0;
    errno = 0;
    while (opened < 40 && (all[opened] = iconv_open("UTF-8", "UTF-16")) != FAILED)
        ++opened;
    CHECK_EQ(opened, 32);
    CHECK_EQ(errno, EMFILE);
    CHECK_EQ(iconv_close(all[5]), 0);
    errno = 0;
    CHECK_EQ(iconv_close(all[5]), -1);
    CHECK_EQ(errno, EBADF);
    char in[] = "a";
    char *in_p = in;
    size_t in_left = 1;
    char out[4];
    char *out_p = out;
    size_t out_left = 4;
    errno = 0;
    CHECK_EQ(iconv(all[5], &in_p, &in_left, &out_p, &out_left), ERROR);
    CHECK_EQ(errno, EBADF);
    all[5] = iconv_open("UTF-8", "UTF-16");
    CHECK(all[5] != FAILED);
    for (int i = 0; i < opened; ++i)
        CHECK_EQ(iconv_close(all[i]), 0);
    CHECK_EQ(iconv_close(FAILED), -1);
}
