#include "faults/inject.h"

#include "guest/call_table.h"
#include "guest/errnames.h"
#include "options/options.h"

#include <climits>
#include <cstring>
#include <iterator>

namespace hk {

namespace {

bool parse_number(std::string_view text, long &out) { return parse_number_text(text, out, true); }

bool parse_count(std::string_view text, long &out) { return parse_number_text(text, out, false); }

// Delays add up, and stop at the largest value rather than wrap.
void add_delay(long &total, long us) { total = us > LONG_MAX - total ? LONG_MAX : total + us; }

// strace's delay syntax: microseconds, or a number with s, ms, us or ns.
bool parse_time_us(std::string_view text, long &out)
{
    long scale_num = 1, scale_den = 1;
    auto strip = [&](std::string_view suffix, long num, long den) {
        if (text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix) {
            text.remove_suffix(suffix.size());
            scale_num = num;
            scale_den = den;
            return true;
        }
        return false;
    };
    strip("ms", 1000, 1) || strip("us", 1, 1) || strip("ns", 1, 1000) || strip("s", 1000000, 1);
    long v = 0;
    if (!parse_count(text, v) || v > LONG_MAX / scale_num)
        return false;
    out = v * scale_num / scale_den;
    return true;
}

bool parse_when(std::string_view text, When &when)
{
    When w;
    size_t dots = text.find("..");
    size_t plus = text.find('+');
    if (dots != std::string_view::npos) {
        if (!parse_count(text.substr(0, dots), w.first) || !parse_count(text.substr(dots + 2), w.last))
            return false;
    } else if (plus != std::string_view::npos) {
        if (!parse_count(text.substr(0, plus), w.first))
            return false;
        std::string_view step = text.substr(plus + 1);
        if (!step.empty() && !parse_count(step, w.step))
            return false;
    } else {
        if (!parse_count(text, w.first))
            return false;
        w.last = w.first;
    }
    if (w.first < 1 || w.last < w.first || w.step < 1)
        return false;
    when = w;
    return true;
}

bool only_calls(const Rule &rule, std::initializer_list<long> allowed)
{
    if (rule.calls.empty())
        return false;
    for (long c : rule.calls) {
        bool ok = false;
        for (long a : allowed)
            ok = ok || a == c;
        if (!ok)
            return false;
    }
    return true;
}

bool every_call(const Rule &rule, bool (*test)(const CallInfo &))
{
    for (long c : rule.calls)
        if (!test(*find_call(c)))
            return false;
    return true;
}

bool takes_path_or_fd(const CallInfo &c) { return call_takes_path(c) || call_takes_fd(c); }

}  // namespace

bool parse_rule(std::string_view spec, Rule &rule, std::string &error)
{
    Rule r;
    r.text = std::string(spec);
    size_t colon = spec.find(':');
    std::string_view names = spec.substr(0, colon);
    if (names.empty()) {
        error = "no call name before the first ':'";
        return false;
    }
    while (!names.empty()) {
        size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        if (name == "all") {
            r.calls.clear();
            r.calls.push_back(-1);
        } else if (name == "exit") {
            error = "exit cannot be changed by a fault rule";
            return false;
        } else if (const CallInfo *c = find_call(name)) {
            r.calls.push_back(c->number);
        } else {
            error = "unknown call name '" + std::string(name) + "'";
            return false;
        }
        if (comma == std::string_view::npos)
            break;
        names.remove_prefix(comma + 1);
        if (names.empty()) {
            error = "empty call name after ','";
            return false;
        }
    }
    bool all = false;
    for (long c : r.calls)
        all = all || c == -1;
    if (all)
        r.calls.clear();

    int actions = 0;
    bool has_when = false, has_delay = false, has_value = false;
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : spec.substr(colon + 1);
    if (colon != std::string_view::npos && rest.empty()) {
        error = "empty field after ':'";
        return false;
    }
    while (!rest.empty()) {
        size_t next = rest.find(':');
        std::string_view field = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        if (next != std::string_view::npos && rest.empty()) {
            error = "empty field after ':'";
            return false;
        }
        size_t eq = field.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            error = "field '" + std::string(field) + "' is not KEY=VALUE";
            return false;
        }
        std::string_view key = field.substr(0, eq);
        std::string_view value = field.substr(eq + 1);
        std::string bad_value = "bad value '" + std::string(value) + "' for " + std::string(key) + "=";
        auto set_action = [&](Action a) {
            ++actions;
            r.action = a;
        };
        if (key == "error") {
            long e = errno_from_name(value);
            if (e < 0 && (!parse_number(value, e) || e < 1 || e > 4095)) {
                error = "unknown error '" + std::string(value) + "' (an E... name or 1..4095)";
                return false;
            }
            set_action(Action::Error);
            r.value = e;
        } else if (key == "retval") {
            if (!parse_number(value, r.value)) {
                error = bad_value + " (a number)";
                return false;
            }
            set_action(Action::Retval);
        } else if (key == "max" || key == "eof" || key == "size" || key == "byte") {
            if (!parse_count(value, r.value)) {
                error = bad_value + " (a count from 0)";
                return false;
            }
            set_action(key == "max" ? Action::Max : key == "eof" ? Action::Eof : key == "size" ? Action::Size
                                                                                             : Action::Byte);
        } else if (key == "clobber") {
            long index = -1;
            for (long i = 0; i < static_cast<long>(std::size(CLOBBER_REGISTERS)); ++i)
                if (value == CLOBBER_REGISTERS[i])
                    index = i;
            if (index < 0) {
                error = "unknown register '" + std::string(value) + "' for clobber= (rbx, rbp, r12, r13, r14 or r15)";
                return false;
            }
            set_action(Action::Clobber);
            r.value = index;
        } else if (key == "value") {
            if (has_value) {
                error = "value= given twice";
                return false;
            }
            if (!parse_number(value, r.value2) || r.value2 < 0 || r.value2 > 255) {
                error = bad_value + " (a byte 0..255)";
                return false;
            }
            has_value = true;
        } else if (key == "delay" || key == "delay_enter" || key == "delay_exit") {
            long us = 0;
            bool ok = key == "delay" ? parse_count(value, us) && us <= LONG_MAX / 1000 : parse_time_us(value, us);
            if (!ok) {
                error = bad_value + (key == "delay" ? " (milliseconds)" : " (microseconds, or with s/ms/us/ns)");
                return false;
            }
            if (key == "delay")
                us *= 1000;
            add_delay(key == "delay_exit" ? r.delay_exit_us : r.delay_enter_us, us);
            has_delay = true;
        } else if (key == "when") {
            if (has_when) {
                error = "when= given twice";
                return false;
            }
            if (!parse_when(value, r.when)) {
                error = bad_value + " (N, N+, N+STEP or N..M, counted from 1)";
                return false;
            }
            has_when = true;
        } else if (key == "path") {
            if (r.has_path || value.empty()) {
                error = r.has_path ? "path= given twice" : "empty path=";
                return false;
            }
            r.has_path = true;
            r.path = std::string(value);
        } else if (key == "fd") {
            if (r.has_fd || !parse_number(value, r.fd)) {
                error = r.has_fd ? "fd= given twice" : bad_value + " (a descriptor)";
                return false;
            }
            r.has_fd = true;
        } else if (key == "offset") {
            if (r.has_offset || !parse_count(value, r.offset)) {
                error = r.has_offset ? "offset= given twice" : bad_value + " (a file offset)";
                return false;
            }
            r.has_offset = true;
        } else {
            error = "unknown key '" + std::string(key) + "'";
            return false;
        }
    }

    if (actions > 1) {
        error = "more than one of error=, retval=, max=, eof=, byte=, size=, clobber=";
        return false;
    }
    if (actions == 0 && !has_delay) {
        error = "no action (error=, retval=, max=, eof=, byte=:value=, size=, clobber= or delay=)";
        return false;
    }
    if (r.action == Action::Byte && !has_value) {
        error = "byte= needs value=";
        return false;
    }
    if (has_value && r.action != Action::Byte) {
        error = "value= belongs to byte=";
        return false;
    }
    if (r.action == Action::Max && !only_calls(r, {os::read, os::write, os::getrandom})) {
        error = "max= applies to read, write and getrandom only";
        return false;
    }
    if ((r.action == Action::Eof || r.action == Action::Byte) && !only_calls(r, {os::read})) {
        error = std::string(r.action == Action::Eof ? "eof=" : "byte=") + " applies to read only";
        return false;
    }
    if (r.action == Action::Size && !only_calls(r, {os::stat, os::fstat})) {
        error = "size= applies to stat and fstat only";
        return false;
    }
    if (r.has_offset && !only_calls(r, {os::read, os::write})) {
        error = "offset= applies to read and write only";
        return false;
    }
    if (r.has_path && !every_call(r, takes_path_or_fd)) {
        error = "path= applies only to calls that take a path or a descriptor";
        return false;
    }
    if (r.has_fd && !every_call(r, call_takes_fd)) {
        error = "fd= applies only to calls that take a descriptor";
        return false;
    }
    rule = std::move(r);
    return true;
}

namespace {

bool names_call(const Rule &r, long number)
{
    if (r.calls.empty())
        return number != os::exit && find_call(number) != nullptr;
    for (long c : r.calls)
        if (c == number)
            return true;
    return false;
}

bool position_matters(const Rule &r) { return r.has_offset || r.action == Action::Eof || r.action == Action::Byte; }

bool passes_filters(const Rule &r, const CallFacts &f)
{
    if (r.has_fd && (!f.has_fd || f.fd != r.fd))
        return false;
    if (r.has_path) {
        bool hit = (f.path && r.path == f.path) || (f.path2 && r.path == f.path2);
        if (!hit)
            return false;
    }
    if (r.has_offset) {
        if (!f.has_position)
            return false;
        bool covers = f.count > 0 ? f.position <= r.offset && r.offset - f.position < f.count
                                  : f.position == r.offset;
        if (!covers)
            return false;
    }
    return true;
}

bool selects(const When &w, long k)
{
    return k >= w.first && k <= w.last && (k - w.first) % w.step == 0;
}

}  // namespace

bool FaultEngine::wants_position(long number) const
{
    for (const Rule &r : rules_)
        if (names_call(r, number) && position_matters(r))
            return true;
    return false;
}

Decision FaultEngine::decide(const CallFacts &facts)
{
    Decision d;
    for (Rule &r : rules_) {
        if (!names_call(r, facts.number) || !passes_filters(r, facts))
            continue;
        ++r.seen;
        if (!selects(r.when, r.seen))
            continue;
        d.selected = true;
        add_delay(d.delay_enter_us, r.delay_enter_us);
        add_delay(d.delay_exit_us, r.delay_exit_us);
        if (d.action == Action::None && r.action != Action::None) {
            d.action = r.action;
            d.value = r.value;
            d.value2 = r.value2;
        }
    }
    return d;
}

}  // namespace hk
