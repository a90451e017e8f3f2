#include "loading/start_stack.h"

#include <cstring>

namespace hk {

namespace {

constexpr char UNTERMINATED[] = "(unterminated)";

size_t string_bytes(const StartVectors &v)
{
    size_t n = sizeof UNTERMINATED;
    for (std::string_view s : v.argv)
        n += s.size() + 1;
    for (std::string_view s : v.envp)
        n += s.size() + 1;
    return n;
}

size_t vector_words(const StartVectors &v) { return 1 + v.argv.size() + 1 + v.envp.size() + 1; }

}  // namespace

size_t start_stack_bytes(const StartVectors &v)
{
    return string_bytes(v) + 16 + vector_words(v) * 8 + 16;
}

uintptr_t build_start_stack(unsigned char *base, size_t size, const StartVectors &v)
{
    uintptr_t top = reinterpret_cast<uintptr_t>(base) + size;
    uintptr_t strings = (top - string_bytes(v)) & ~uintptr_t{15};
    uintptr_t rsp = (strings - vector_words(v) * 8) & ~uintptr_t{15};

    char *cursor = reinterpret_cast<char *>(strings);
    auto place = [&cursor](const char *text, size_t length) {
        char *at = cursor;
        memcpy(at, text, length);
        at[length] = '\0';
        cursor += length + 1;
        return reinterpret_cast<uintptr_t>(at);
    };

    uintptr_t *word = reinterpret_cast<uintptr_t *>(rsp);
    *word++ = static_cast<uintptr_t>(v.argc_word ? *v.argc_word : static_cast<long>(v.argv.size()));
    for (std::string_view s : v.argv)
        *word++ = place(s.data(), s.size());
    *word++ = v.unterminated ? place(UNTERMINATED, sizeof UNTERMINATED - 1) : 0;
    for (std::string_view s : v.envp)
        *word++ = place(s.data(), s.size());
    *word = 0;
    return rsp;
}

}  // namespace hk
