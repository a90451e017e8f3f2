// regerror: the texts of regcomp's and regexec's results.
#include <regex.h>
#include <string.h>

namespace libc {

namespace {

constexpr const char *REGEX_TEXTS[] = {
    "Success",
    "No match",
    "Invalid regular expression",
    "Invalid collation character",
    "Invalid character class name",
    "Trailing backslash",
    "Invalid back reference",
    "Unmatched [, [^, [:, [., or [=",
    "Unmatched ( or \\(",
    "Unmatched \\{",
    "Invalid content of \\{\\}",
    "Invalid range end",
    "Memory exhausted",
    "Invalid preceding regular expression",
};

}  // namespace

}  // namespace libc

extern "C" {

// The text's size with its NUL; at most errbuf_size - 1 bytes of it are
// copied, always followed by a NUL.
[[gnu::weak]] size_t regerror(int errcode, const regex_t *preg, char *errbuf, size_t errbuf_size)
{
    (void)preg;
    constexpr int count = sizeof libc::REGEX_TEXTS / sizeof libc::REGEX_TEXTS[0];
    const char *text = errcode >= 0 && errcode < count ? libc::REGEX_TEXTS[errcode] : "Unknown error";
    size_t size = strlen(text) + 1;
    if (errbuf_size > 0) {
        size_t copied = size <= errbuf_size ? size - 1 : errbuf_size - 1;
        memcpy(errbuf, text, copied);
        errbuf[copied] = '\0';
    }
    return size;
}

}  // extern "C"
