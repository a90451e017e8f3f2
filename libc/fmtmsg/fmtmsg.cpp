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
bool append(char *line, size_t size, const char *s) { return strlcat(line, s, size) < size; }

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
    line[0] = '\0';
    bool ok = true;
    const char *sev = severity_text(severity);
    if (label != MM_NULLLBL)
        ok = append(line, sizeof line, label) && append(line, sizeof line, ": ");
    if (ok && sev != nullptr)
        ok = append(line, sizeof line, sev) && append(line, sizeof line, ": ");
    if (ok && text != MM_NULLTXT)
        ok = append(line, sizeof line, text);
    if (ok && (action != MM_NULLACT || tag != MM_NULLTAG)) {
        ok = append(line, sizeof line, "\nTO FIX: ");
        if (ok && action != MM_NULLACT)
            ok = append(line, sizeof line, action);
        if (ok && tag != MM_NULLTAG)
            ok = append(line, sizeof line, " ") && append(line, sizeof line, tag);
    }
    ok = ok && append(line, sizeof line, "\n");
    size_t length = strlen(line);
    bool written = ok && write(2, line, length) == static_cast<ssize_t>(length);
    if (!written)
        return console ? MM_NOTOK : MM_NOMSG;
    return console ? MM_NOCON : MM_OK;
}

}  // extern "C"
