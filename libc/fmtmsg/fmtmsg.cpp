// Formatted messages to standard error.
#include <fmtmsg.h>
#include <string.h>
#include <unistd.h>

namespace {

const char *severity_text(int severity)
{
    switch (severity) {
    case MM_HALT: return "HALT";
    case MM_ERROR: return "ERROR";
    case MM_WARNING: return "WARNING";
    case MM_INFO: return "INFO";
    }
    return nullptr;
}

// Appends s to the line; false when it does not fit.
bool append(char *line, size_t size, size_t *at, const char *s)
{
    size_t n = strlen(s);
    if (n >= size - *at)
        return false;
    memcpy(line + *at, s, n + 1);
    *at += n;
    return true;
}

}  // namespace

extern "C" {

[[gnu::weak]] int fmtmsg(long classification, const char *label, int severity, const char *text,
                         const char *action, const char *tag)
{
    if (label != MM_NULLLBL) {
        // A label is two fields of at most 10 and 14 bytes around a colon.
        const char *colon = strchr(label, ':');
        if (colon == nullptr || colon - label > 10 || strlen(colon + 1) > 14)
            return MM_NOTOK;
    }
    if (severity < MM_NOSEV || severity > MM_INFO)
        return MM_NOTOK;
    bool print = (classification & MM_PRINT) != 0;
    bool console = (classification & MM_CONSOLE) != 0;
    if (!print)
        return console ? MM_NOTOK : MM_OK;
    char line[2048];
    size_t at = 0;
    line[0] = '\0';
    bool ok = true;
    const char *sev = severity_text(severity);
    if (label != MM_NULLLBL)
        ok = append(line, sizeof line, &at, label) && append(line, sizeof line, &at, ": ");
    if (ok && sev != nullptr)
        ok = append(line, sizeof line, &at, sev) && append(line, sizeof line, &at, ": ");
    if (ok && text != MM_NULLTXT)
        ok = append(line, sizeof line, &at, text);
    if (ok && (action != MM_NULLACT || tag != MM_NULLTAG)) {
        ok = append(line, sizeof line, &at, "\nTO FIX: ");
        if (ok && action != MM_NULLACT)
            ok = append(line, sizeof line, &at, action);
        if (ok && tag != MM_NULLTAG)
            ok = append(line, sizeof line, &at, " ") && append(line, sizeof line, &at, tag);
    }
    ok = ok && append(line, sizeof line, &at, "\n");
    bool written = ok && write(2, line, at) == static_cast<ssize_t>(at);
    if (!written)
        return console ? MM_NOTOK : MM_NOMSG;
    return console ? MM_NOCON : MM_OK;
}

}  // extern "C"
