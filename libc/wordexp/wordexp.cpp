// Word expansion without a shell.  Words are read a character at a time
// into fields: each field keeps its text and the same text as a glob
// pattern (quoted characters escaped), so pathname expansion sees only
// the wildcards the shell would.
#include <ctype.h>
#include <errno.h>
#include <glob.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <wordexp.h>

#include "libc/string/decimal.h"

using libc::DECIMAL_DIGITS_MAX;
using libc::write_decimal;

namespace {

// A growing text from the allocator.
struct text {
    char *data = nullptr;
    size_t length = 0;
    size_t capacity = 0;

    bool append(char c)
    {
        if (length + 1 >= capacity) {
            size_t grown = capacity == 0 ? 32 : capacity * 2;
            char *p = static_cast<char *>(realloc(data, grown));
            if (p == nullptr)
                return false;
            data = p;
            capacity = grown;
        }
        data[length++] = c;
        data[length] = '\0';
        return true;
    }
    bool append(const char *s)
    {
        for (; *s != '\0'; ++s)
            if (!append(*s))
                return false;
        return true;
    }
    void clear()
    {
        length = 0;
        if (data != nullptr)
            data[0] = '\0';
    }
    void release()
    {
        free(data);
        *this = text();
    }
};

// The words made so far.
struct word_list {
    char **words = nullptr;
    size_t count = 0;

    bool add(const char *s)
    {
        char **grown = static_cast<char **>(realloc(words, (count + 1) * sizeof(char *)));
        if (grown == nullptr)
            return false;
        words = grown;
        size_t n = strlen(s) + 1;
        char *copy = static_cast<char *>(malloc(n));
        if (copy == nullptr)
            return false;
        memcpy(copy, s, n);
        words[count++] = copy;
        return true;
    }
    void release()
    {
        for (size_t i = 0; i < count; ++i)
            free(words[i]);
        free(words);
        *this = word_list();
    }
};

struct expander {
    int flags;
    word_list out;
    text field;
    text pattern;
    bool field_started = false;  // something quoted or some text is in it
    bool wildcard = false;       // an unquoted *, ? or [ is in it
};

bool is_name_start(char c) { return isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int put_char(expander &e, char c, bool quoted)
{
    e.field_started = true;
    bool special = c == '*' || c == '?' || c == '[' || c == '\\';
    if (quoted && special && !e.pattern.append('\\'))
        return WRDE_NOSPACE;
    if (!quoted && (c == '*' || c == '?' || c == '['))
        e.wildcard = true;
    return e.field.append(c) && e.pattern.append(c) ? 0 : WRDE_NOSPACE;
}

// Ends the field in progress: pathname expansion where it has a wildcard
// and something matches, else the field as it is.
int end_field(expander &e)
{
    if (!e.field_started)
        return 0;
    int error = 0;
    const char *plain = e.field.data != nullptr ? e.field.data : "";
    if (e.wildcard) {
        glob_t g;
        if (glob(e.pattern.data, 0, nullptr, &g) == 0) {
            for (size_t i = 0; i < g.gl_pathc && error == 0; ++i)
                if (!e.out.add(g.gl_pathv[i]))
                    error = WRDE_NOSPACE;
            globfree(&g);
        } else if (!e.out.add(plain)) {
            error = WRDE_NOSPACE;
        }
    } else if (!e.out.add(plain)) {
        error = WRDE_NOSPACE;
    }
    e.field.clear();
    e.pattern.clear();
    e.field_started = false;
    e.wildcard = false;
    return error;
}

// The value of an expansion put into the fields: split on IFS and open to
// pathname expansion when unquoted.
int put_value(expander &e, const char *value, bool quoted)
{
    if (quoted) {
        e.field_started = true;
        for (const char *p = value; *p != '\0'; ++p)
            if (int error = put_char(e, *p, true))
                return error;
        return 0;
    }
    const char *ifs = getenv("IFS");
    if (ifs == nullptr)
        ifs = " \t\n";
    for (const char *p = value; *p != '\0'; ++p) {
        if (strchr(ifs, *p) == nullptr) {
            if (int error = put_char(e, *p, false))
                return error;
            continue;
        }
        // White space of IFS ends a field that has begun; any other IFS
        // character ends the field in progress, even an empty one.
        if (!isspace(static_cast<unsigned char>(*p)))
            e.field_started = true;
        if (int error = end_field(e))
            return error;
    }
    return 0;
}

int expand(expander &e, const char *&p, const char *end, bool in_double_quotes);

constexpr size_t NAME_MAX_BYTES = 256;

// The name from start to end as a string; false when it is too long.
bool copy_name(const char *start, const char *end, char (&name)[NAME_MAX_BYTES])
{
    size_t n = static_cast<size_t>(end - start);
    if (n >= sizeof name)
        return false;
    memcpy(name, start, n);
    name[n] = '\0';
    return true;
}

// The word of ${NAME:-word} and its kin, expanded to one string.
int expand_to_string(const expander &outer, const char *start, const char *end, text &result)
{
    expander inner;
    inner.flags = outer.flags;
    const char *p = start;
    int error = expand(inner, p, end, true);
    if (error == 0 && !result.append(inner.field.data != nullptr ? inner.field.data : ""))
        error = WRDE_NOSPACE;
    inner.field.release();
    inner.pattern.release();
    inner.out.release();
    return error;
}

// After "${": up to the matching '}'; sets *close.
bool find_brace_end(const char *p, const char **close)
{
    int depth = 1;
    for (; *p != '\0'; ++p) {
        if (*p == '\\' && p[1] != '\0')
            ++p;
        else if (*p == '{')
            ++depth;
        else if (*p == '}' && --depth == 0) {
            *close = p;
            return true;
        }
    }
    return false;
}

int expand_parameter(expander &e, const char *&p, bool quoted)
{
    // p stands after '$'.
    if (*p == '(')
        return p[1] == '(' ? WRDE_NOSYS : (e.flags & WRDE_NOCMD) ? WRDE_CMDSUB : WRDE_NOSYS;
    if (isdigit(static_cast<unsigned char>(*p)) || (*p != '\0' && strchr("@*#?-$!", *p) != nullptr))
        return WRDE_NOSYS;
    if (is_name_start(*p)) {
        const char *start = p;
        while (is_name_char(*p))
            ++p;
        char name[NAME_MAX_BYTES];
        if (!copy_name(start, p, name))
            return WRDE_NOSPACE;
        const char *value = getenv(name);
        if (value == nullptr && (e.flags & WRDE_UNDEF))
            return WRDE_BADVAL;
        return put_value(e, value != nullptr ? value : "", quoted);
    }
    if (*p != '{') {
        // A lone '$' is itself.
        return put_char(e, '$', quoted);
    }
    const char *close;
    if (!find_brace_end(p + 1, &close))
        return WRDE_SYNTAX;
    const char *q = p + 1;
    p = close + 1;
    bool length_of = *q == '#' && q + 1 < close;
    if (length_of)
        ++q;
    if (!is_name_start(*q))
        return isdigit(static_cast<unsigned char>(*q)) || strchr("@*#?-$!", *q) != nullptr ? WRDE_NOSYS : WRDE_SYNTAX;
    const char *start = q;
    while (is_name_char(*q))
        ++q;
    char name[NAME_MAX_BYTES];
    if (!copy_name(start, q, name))
        return WRDE_NOSPACE;
    const char *value = getenv(name);
    if (length_of) {
        if (q != close)
            return WRDE_SYNTAX;
        if (value == nullptr && (e.flags & WRDE_UNDEF))
            return WRDE_BADVAL;
        char number[DECIMAL_DIGITS_MAX + 1];
        number[write_decimal(number, value != nullptr ? strlen(value) : 0)] = '\0';
        return put_value(e, number, quoted);
    }
    if (q == close) {
        if (value == nullptr && (e.flags & WRDE_UNDEF))
            return WRDE_BADVAL;
        return put_value(e, value != nullptr ? value : "", quoted);
    }
    bool colon = *q == ':';
    if (colon)
        ++q;
    char op = *q++;
    if (op == '#' || op == '%')
        return WRDE_NOSYS;
    if (op != '-' && op != '=' && op != '?' && op != '+')
        return WRDE_SYNTAX;
    bool unset = value == nullptr || (colon && *value == '\0');
    text word;
    int error = 0;
    if (op == '+') {
        if (!unset)
            error = expand_to_string(e, q, close, word);
        if (error == 0)
            error = put_value(e, word.data != nullptr ? word.data : "", quoted);
    } else if (!unset) {
        error = put_value(e, value, quoted);
    } else if (op == '?') {
        error = WRDE_BADVAL;
    } else {
        error = expand_to_string(e, q, close, word);
        const char *chosen = word.data != nullptr ? word.data : "";
        if (error == 0 && op == '=' && setenv(name, chosen, 1) != 0)
            error = WRDE_NOSPACE;
        if (error == 0)
            error = put_value(e, chosen, quoted);
    }
    word.release();
    return error;
}

// ~ or ~user at a word's start: the home directory, or the text itself
// for a user without an entry.
int expand_tilde(expander &e, const char *&p, const char *end)
{
    const char *start = p + 1;
    const char *q = start;
    while (q < end && *q != '/' && !isspace(static_cast<unsigned char>(*q)) && *q != '\0')
        ++q;
    for (const char *c = start; c < q; ++c)
        if (!is_name_char(*c) && *c != '.' && *c != '-')
            return put_char(e, *p++, false);
    const char *home = nullptr;
    if (q == start) {
        home = getenv("HOME");
    } else {
        char name[NAME_MAX_BYTES];
        if (copy_name(start, q, name)) {
            passwd *pw = getpwnam(name);
            if (pw != nullptr)
                home = pw->pw_dir;
        }
    }
    if (home == nullptr)
        return put_char(e, *p++, false);
    p = q;
    e.field_started = true;
    for (const char *h = home; *h != '\0'; ++h)
        if (int error = put_char(e, *h, true))
            return error;
    return 0;
}

int expand(expander &e, const char *&p, const char *end, bool in_double_quotes)
{
    bool at_word_start = !in_double_quotes;
    while (p < end && *p != '\0') {
        char c = *p;
        if (!in_double_quotes && at_word_start && c == '~') {
            at_word_start = false;
            if (int error = expand_tilde(e, p, end))
                return error;
            continue;
        }
        at_word_start = false;
        if (!in_double_quotes && (c == ' ' || c == '\t')) {
            if (int error = end_field(e))
                return error;
            ++p;
            at_word_start = true;
            continue;
        }
        if (!in_double_quotes && strchr("|&;<>(){}\n", c) != nullptr)
            return WRDE_BADCHAR;
        if (c == '`')
            return (e.flags & WRDE_NOCMD) ? WRDE_CMDSUB : WRDE_NOSYS;
        if (c == '\\') {
            if (p + 1 >= end || p[1] == '\0')
                return WRDE_SYNTAX;
            char next = p[1];
            if (in_double_quotes && strchr("$`\"\\\n", next) == nullptr) {
                if (int error = put_char(e, '\\', true))
                    return error;
            }
            if (int error = put_char(e, next, true))
                return error;
            p += 2;
            continue;
        }
        if (c == '\'' && !in_double_quotes) {
            const char *close = static_cast<const char *>(memchr(p + 1, '\'', static_cast<size_t>(end - p - 1)));
            if (close == nullptr)
                return WRDE_SYNTAX;
            e.field_started = true;
            for (const char *q = p + 1; q < close; ++q)
                if (int error = put_char(e, *q, true))
                    return error;
            p = close + 1;
            continue;
        }
        if (c == '"' && !in_double_quotes) {
            ++p;
            e.field_started = true;
            const char *close = p;
            while (close < end && *close != '"') {
                if (*close == '\\' && close + 1 < end)
                    ++close;
                ++close;
            }
            if (close >= end)
                return WRDE_SYNTAX;
            if (int error = expand(e, p, close, true))
                return error;
            p = close + 1;
            continue;
        }
        if (c == '$') {
            ++p;
            if (int error = expand_parameter(e, p, in_double_quotes))
                return error;
            continue;
        }
        if (int error = put_char(e, c, in_double_quotes))
            return error;
        ++p;
    }
    return 0;
}

}  // namespace

extern "C" {

[[gnu::weak]] void wordfree(wordexp_t *result)
{
    if (result->we_wordv == nullptr)
        return;
    for (size_t i = 0; i < result->we_wordc; ++i)
        free(result->we_wordv[result->we_offs + i]);
    free(result->we_wordv);
    result->we_wordv = nullptr;
    result->we_wordc = 0;
}

[[gnu::weak]] int wordexp(const char *words, wordexp_t *result, int flags)
{
    if (flags & WRDE_REUSE)
        wordfree(result);
    expander e;
    e.flags = flags;
    const char *p = words;
    int error = expand(e, p, words + strlen(words), false);
    if (error == 0)
        error = end_field(e);
    e.field.release();
    e.pattern.release();
    if (error != 0) {
        e.out.release();
        return error;
    }
    bool append = (flags & WRDE_APPEND) && result->we_wordv != nullptr;
    size_t offs = (flags & WRDE_DOOFFS) ? result->we_offs : 0;
    size_t before = append ? result->we_wordc : 0;
    char **vector = static_cast<char **>(
        realloc(append ? result->we_wordv : nullptr, (offs + before + e.out.count + 1) * sizeof(char *)));
    if (vector == nullptr) {
        e.out.release();
        return WRDE_NOSPACE;
    }
    if (!append)
        for (size_t i = 0; i < offs; ++i)
            vector[i] = nullptr;
    for (size_t i = 0; i < e.out.count; ++i)
        vector[offs + before + i] = e.out.words[i];
    vector[offs + before + e.out.count] = nullptr;
    free(e.out.words);
    result->we_wordv = vector;
    result->we_wordc = before + e.out.count;
    result->we_offs = offs;
    return 0;
}

}  // extern "C"
