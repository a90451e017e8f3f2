#include "guest/call_table.h"
#include "faults/inject.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct GoodSpec {
    const char *spec;
    hk::Action action;
    long value;
};

TEST(FaultSpec, GoodSpecsParse)
{
    const GoodSpec cases[] = {
        {"write:error=ENOSPC", hk::Action::Error, 28},
        {"write:error=28", hk::Action::Error, 28},
        {"read,write:error=EIO:when=3+", hk::Action::Error, 5},
        {"open:retval=7", hk::Action::Retval, 7},
        {"lseek:retval=-1", hk::Action::Retval, -1},
        {"write:max=1000:fd=3:when=1", hk::Action::Max, 1000},
        {"getrandom:max=1", hk::Action::Max, 1},
        {"read:eof=40000", hk::Action::Eof, 40000},
        {"read:byte=300:value=0", hk::Action::Byte, 300},
        {"read:value=0x5b:byte=0x12c", hk::Action::Byte, 300},
        {"stat:size=61440", hk::Action::Size, 61440},
        {"fstat,stat:size=0", hk::Action::Size, 0},
        {"write:retval=0:offset=8192", hk::Action::Retval, 0},
        {"sleep_ms:delay=5", hk::Action::None, 0},
        {"all:delay_enter=1ms:when=2..4", hk::Action::None, 0},
        {"next_call:error=ENOENT:when=1+2", hk::Action::Error, 2},
        {"open:path=/tmp/sizeprobe.dat:error=EACCES:when=2", hk::Action::Error, 13},
        {"renameat:path=/tmp/a:error=EXDEV", hk::Action::Error, 18},
        {"getpid:clobber=rbx", hk::Action::Clobber, 0},
        {"getpid,close:clobber=r15:when=2", hk::Action::Clobber, 5},
        {"all:clobber=rbp:delay=1", hk::Action::Clobber, 1},
        {"read:error=EWOULDBLOCK", hk::Action::Error, 11},
        {"fcntl:error=EDEADLOCK", hk::Action::Error, 35},
        {"open:error=ENOTSUP", hk::Action::Error, 95},
        {"getpid:retval=-0x10", hk::Action::Retval, -16},
    };
    for (const GoodSpec &c : cases) {
        hk::Rule rule;
        std::string error;
        EXPECT_TRUE(hk::parse_rule(c.spec, rule, error)) << c.spec << ": " << error;
        EXPECT_EQ(rule.action, c.action) << c.spec;
        EXPECT_EQ(rule.value, c.value) << c.spec;
    }
}

TEST(FaultSpec, FieldsLandWhereTheyBelong)
{
    hk::Rule r;
    std::string error;
    ASSERT_TRUE(hk::parse_rule("read,write:error=EIO:when=3+2:fd=4:delay_exit=2ms", r, error)) << error;
    EXPECT_EQ(r.calls, (std::vector<long>{hk::os::read, hk::os::write}));
    EXPECT_EQ(r.when.first, 3);
    EXPECT_EQ(r.when.step, 2);
    EXPECT_TRUE(r.has_fd);
    EXPECT_EQ(r.fd, 4);
    EXPECT_EQ(r.delay_exit_us, 2000);
    ASSERT_TRUE(hk::parse_rule("read:byte=300:value=91", r, error)) << error;
    EXPECT_EQ(r.value2, 91);
    ASSERT_TRUE(hk::parse_rule("write:delay=3:when=2..5", r, error)) << error;
    EXPECT_EQ(r.delay_enter_us, 3000);
    EXPECT_EQ(r.when.first, 2);
    EXPECT_EQ(r.when.last, 5);
    ASSERT_TRUE(hk::parse_rule("all:delay_enter=1s", r, error)) << error;
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.delay_enter_us, 1000000);
    // Delays add up and stop at the largest value instead of wrapping.
    ASSERT_TRUE(hk::parse_rule("write:delay_enter=9223372036854775807:delay_enter=5:delay=1", r, error)) << error;
    EXPECT_EQ(r.delay_enter_us, LONG_MAX);
}

struct BadSpec {
    const char *spec;
    const char *complaint;
};

TEST(FaultSpec, BadSpecsAreRefusedWithAReason)
{
    const BadSpec cases[] = {
        {"", "no call name"},
        {":error=EIO", "no call name"},
        {"frob:error=EIO", "unknown call name 'frob'"},
        {"write,:error=EIO", "empty call name"},
        {"write", "no action"},
        {"write:when=2", "no action"},
        {"write:", "empty field"},
        {"write:error=EIO:", "empty field"},
        {"write:error", "not KEY=VALUE"},
        {"write:error=ENOTANERROR", "unknown error"},
        {"write:error=0", "unknown error"},
        {"write:error=4096", "unknown error"},
        {"write:retval=abc", "bad value"},
        {"write:error=EIO:retval=1", "more than one"},
        {"write:when=0:error=EIO", "when="},
        {"write:when=3..2:error=EIO", "when="},
        {"write:when=1+0:error=EIO", "when="},
        {"write:when=x:error=EIO", "when="},
        {"write:when=1:when=2:error=EIO", "twice"},
        {"write:max=-1", "bad value"},
        {"stat:max=3", "read, write and getrandom only"},
        {"write:eof=10", "read only"},
        {"read:byte=3", "needs value="},
        {"read:byte=3:value=256", "0..255"},
        {"read:error=EIO:value=3", "belongs to byte="},
        {"read:size=3", "stat and fstat only"},
        {"open:offset=3:error=EIO", "read and write only"},
        {"getpid:path=/x:error=EIO", "path or a descriptor"},
        {"open:fd=3:error=EIO", "descriptor"},
        {"write:frobnicate=1", "unknown key 'frobnicate'"},
        {"write:delay=-1", "bad value"},
        {"write:delay_enter=5h", "bad value"},
        {"write:signal=SIGSEGV", "unknown key"},
        {"exit:error=EIO", "exit cannot be changed"},
        {"getpid:clobber=rsp", "unknown register 'rsp'"},
        {"getpid:clobber=", "unknown register"},
        {"getpid:clobber=rbx:retval=1", "more than one"},
        {"write:error=EIO:when=\t1", "when="},
        {"write:error=EIO:when= 1", "when="},
        {"write:error=EIO:when=01", "when="},
        {"write:error=EIO:when=1+ 2", "when="},
        {"write:max=+5", "bad value"},
        {"write:max=-0", "bad value"},
        {"write:retval= 5", "bad value"},
        {"write:error=EIO:fd=0x", "bad value"},
        {"write:delay_enter= 5ms", "bad value"},
        {"write:error= 5", "unknown error"},
    };
    for (const BadSpec &c : cases) {
        hk::Rule rule;
        std::string error;
        EXPECT_FALSE(hk::parse_rule(c.spec, rule, error)) << c.spec;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << c.spec << ": " << error;
    }
}

hk::FaultEngine engine_with(std::initializer_list<const char *> specs)
{
    hk::FaultEngine e;
    for (const char *s : specs) {
        hk::Rule r;
        std::string error;
        EXPECT_TRUE(hk::parse_rule(s, r, error)) << s << ": " << error;
        e.add(r);
    }
    return e;
}

hk::CallFacts write_call(long fd, long position = 0, long count = 4096)
{
    hk::CallFacts f;
    f.number = hk::os::write;
    f.has_fd = true;
    f.fd = fd;
    f.has_position = true;
    f.position = position;
    f.count = count;
    return f;
}

// The occurrences (from 1) among `calls` that the engine selects.
std::vector<int> selected(hk::FaultEngine &e, const std::vector<hk::CallFacts> &calls)
{
    std::vector<int> hits;
    for (size_t i = 0; i < calls.size(); ++i)
        if (e.decide(calls[i]).selected)
            hits.push_back(static_cast<int>(i + 1));
    return hits;
}

TEST(FaultEngine, WhenSelectsOccurrences)
{
    struct Case {
        const char *spec;
        std::vector<int> hits;
    } cases[] = {
        {"write:error=EIO", {1, 2, 3, 4, 5, 6, 7}},
        {"write:error=EIO:when=3", {3}},
        {"write:error=EIO:when=3+", {3, 4, 5, 6, 7}},
        {"write:error=EIO:when=2+3", {2, 5}},
        {"write:error=EIO:when=2..4", {2, 3, 4}},
    };
    for (const Case &c : cases) {
        hk::FaultEngine e = engine_with({c.spec});
        std::vector<hk::CallFacts> calls(7, write_call(3));
        EXPECT_EQ(selected(e, calls), c.hits) << c.spec;
    }
}

TEST(FaultEngine, OnlyMatchingCallsAreCounted)
{
    hk::FaultEngine e = engine_with({"write:fd=3:error=EIO:when=2"});
    // Writes on 1 in between do not count towards when=2.
    std::vector<hk::CallFacts> calls = {write_call(3), write_call(1), write_call(1), write_call(3), write_call(3)};
    EXPECT_EQ(selected(e, calls), (std::vector<int>{4}));

    hk::FaultEngine other = engine_with({"read:error=EIO:when=1"});
    EXPECT_FALSE(other.decide(write_call(3)).selected);
}

TEST(FaultEngine, OffsetMatchesTheCallWhoseRangeCoversIt)
{
    hk::FaultEngine e = engine_with({"write:retval=0:offset=8192"});
    EXPECT_FALSE(e.decide(write_call(3, 4096, 4096)).selected);  // ends just before
    hk::Decision d = e.decide(write_call(3, 8192, 4096));
    EXPECT_TRUE(d.selected);
    EXPECT_EQ(d.action, hk::Action::Retval);
    EXPECT_EQ(d.value, 0);
    EXPECT_TRUE(e.decide(write_call(3, 8000, 4096)).selected);
    EXPECT_TRUE(e.decide(write_call(3, 8192, 0)).selected);
    EXPECT_FALSE(e.decide(write_call(3, 8193, 4096)).selected);
    hk::CallFacts pipe = write_call(3, 8192);
    pipe.has_position = false;
    EXPECT_FALSE(e.decide(pipe).selected);
}

TEST(FaultEngine, PathFilterComparesTheGuestPath)
{
    hk::FaultEngine e = engine_with({"open:path=/tmp/x:error=EACCES:when=2"});
    hk::CallFacts open_x;
    open_x.number = hk::os::open;
    open_x.path = "/tmp/x";
    hk::CallFacts open_y = open_x;
    open_y.path = "/tmp/xy";
    EXPECT_FALSE(e.decide(open_x).selected);
    EXPECT_FALSE(e.decide(open_y).selected);
    hk::Decision d = e.decide(open_x);
    EXPECT_TRUE(d.selected);
    EXPECT_EQ(d.value, 13);

    hk::FaultEngine r = engine_with({"renameat:path=/b:error=EXDEV"});
    hk::CallFacts rename;
    rename.number = hk::os::renameat;
    rename.path = "/a";
    rename.path2 = "/b";
    EXPECT_TRUE(r.decide(rename).selected);
}

TEST(FaultEngine, FirstSelectedActionWinsAndDelaysAddUp)
{
    hk::FaultEngine e = engine_with({"write:delay=2", "write:max=10:when=2", "write:error=EIO", "all:delay=3"});
    hk::Decision first = e.decide(write_call(3));
    EXPECT_EQ(first.action, hk::Action::Error);
    EXPECT_EQ(first.delay_enter_us, 5000);
    hk::Decision second = e.decide(write_call(3));
    EXPECT_EQ(second.action, hk::Action::Max);
    EXPECT_EQ(second.value, 10);
    hk::FaultEngine huge = engine_with({"write:delay_exit=9223372036854775807", "write:delay_exit=1"});
    EXPECT_EQ(huge.decide(write_call(3)).delay_exit_us, LONG_MAX);
    EXPECT_TRUE(e.wants_position(hk::os::write) == false);
    hk::FaultEngine eof = engine_with({"read:eof=100"});
    EXPECT_TRUE(eof.wants_position(hk::os::read));
    EXPECT_FALSE(eof.wants_position(hk::os::write));
}

}  // namespace
