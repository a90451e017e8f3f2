#include "trace/summary.h"

#include "guest/call_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace hk {

namespace {

// "write", or "syscall_N" for a number outside the table.
const char *call_name(long number, char (&buffer)[32])
{
    if (const CallInfo *info = find_call(number))
        return info->name;
    snprintf(buffer, sizeof buffer, "syscall_%ld", number);
    return buffer;
}

struct Out {
    char *data;
    size_t cap;
    size_t size = 0;
    void put(const char *text)
    {
        size_t n = strlen(text);
        if (cap > 0 && n > cap - 1 - size)
            n = cap - 1 - size;
        memcpy(data + size, text, n);
        size += n;
        data[size] = '\0';
    }
};

void put_line(Out &out, const char *prefix, double percent, const CallTally &t, const char *name)
{
    char errors[24] = "";
    if (t.errors)
        snprintf(errors, sizeof errors, "%llu", static_cast<unsigned long long>(t.errors));
    char line[160];
    snprintf(line, sizeof line, "%6.2f %11.6f %11llu %9llu %9s %s\n", percent, double(t.nanoseconds) / 1e9,
             static_cast<unsigned long long>(t.calls ? t.nanoseconds / 1000 / t.calls : 0),
             static_cast<unsigned long long>(t.calls), errors, name);
    out.put(prefix);
    out.put(line);
}

}  // namespace

size_t format_call_summary(CallTally *tallies, size_t count, const char *prefix, char *out_data, size_t cap)
{
    Out out{out_data, cap};
    if (cap == 0)
        return 0;
    out_data[0] = '\0';
    CallTally *end = std::remove_if(tallies, tallies + count, [](const CallTally &t) { return t.calls == 0; });
    std::sort(tallies, end, [](const CallTally &a, const CallTally &b) {
        if (a.nanoseconds != b.nanoseconds)
            return a.nanoseconds > b.nanoseconds;
        if (a.calls != b.calls)
            return a.calls > b.calls;
        char x[32], y[32];
        return strcmp(call_name(a.number, x), call_name(b.number, y)) < 0;
    });
    CallTally total;
    for (const CallTally *t = tallies; t != end; ++t) {
        total.calls += t->calls;
        total.errors += t->errors;
        total.nanoseconds += t->nanoseconds;
    }
    const char *rule = "------ ----------- ----------- --------- --------- ----------------\n";
    out.put(prefix);
    out.put("% time     seconds  usecs/call     calls    errors call\n");
    out.put(prefix);
    out.put(rule);
    for (const CallTally *t = tallies; t != end; ++t) {
        char name[32];
        double percent = total.nanoseconds ? 100.0 * double(t->nanoseconds) / double(total.nanoseconds) : 0;
        put_line(out, prefix, percent, *t, call_name(t->number, name));
    }
    out.put(prefix);
    out.put(rule);
    put_line(out, prefix, end != tallies ? 100.0 : 0, total, "total");
    return out.size;
}

}  // namespace hk
