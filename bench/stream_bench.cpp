// Bytes through memory streams, this library's against the host C
// library's in one run, 64 KiB per iteration: written with fwrite
// (256-byte pieces) into open_memstream and fmemopen and with fputs
// (64-byte lines) into open_memstream; read back from fmemopen with fgets
// and getline (line by line) and fread (256-byte pieces).  Besides the
// ratio of each pair "F/os" and "F/host", the counter cycles_per_byte
// gives the cost of a byte at the processor's nominal clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The library's FILE is its own record: the benchmark only passes it on.
struct os_file;

extern "C" {
os_file *os_open_memstream(char **bufp, size_t *sizep);
os_file *os_fmemopen(void *buf, size_t size, const char *mode);
size_t os_fwrite(const void *ptr, size_t size, size_t nmemb, os_file *stream);
size_t os_fread(void *ptr, size_t size, size_t nmemb, os_file *stream);
int os_fputs(const char *s, os_file *stream);
char *os_fgets(char *s, int n, os_file *stream);
int os_fseek(os_file *stream, long offset, int whence);
ssize_t os_getline(char **lineptr, size_t *n, os_file *stream);
}

namespace {

constexpr size_t TOTAL = 64 * 1024;
constexpr size_t PIECE = 256;
constexpr size_t LINE = 64;

// The same operations on either library's streams.
template <class File> struct side {
    File *(*open_memstream_fn)(char **, size_t *);
    File *(*fmemopen_fn)(void *, size_t, const char *);
    size_t (*fwrite_fn)(const void *, size_t, size_t, File *);
    size_t (*fread_fn)(void *, size_t, size_t, File *);
    int (*fputs_fn)(const char *, File *);
    char *(*fgets_fn)(char *, int, File *);
    int (*fseek_fn)(File *, long, int);
    ssize_t (*getline_fn)(char **, size_t *, File *);
};

const side<os_file> os_side = {os_open_memstream, os_fmemopen, os_fwrite, os_fread,
                               os_fputs, os_fgets, os_fseek, os_getline};
const side<FILE> host_side = {open_memstream, fmemopen, fwrite, fread, fputs, fgets, fseek, getline};

// 64 KiB of lines of 63 letters and a newline, with a terminator after.
const std::vector<char> &text()
{
    static const std::vector<char> t = [] {
        std::vector<char> v(TOTAL + 1);
        for (size_t i = 0; i < TOTAL; ++i)
            v[i] = (i % LINE == LINE - 1) ? '\n' : char('a' + i % 26);
        v[TOTAL] = 0;
        return v;
    }();
    return t;
}

// Streams are opened once per side and reused, positioned back at the
// start each time: this library's memory comes from a fixed arena.
template <class File> struct streams {
    File *grown = nullptr;
    char *grown_buf = nullptr;
    size_t grown_size = 0;
    File *writer = nullptr;
    File *reader = nullptr;
    std::vector<char> block = std::vector<char>(TOTAL);
    std::vector<char> source = text();

    explicit streams(const side<File> &s)
    {
        grown = s.open_memstream_fn(&grown_buf, &grown_size);
        writer = s.fmemopen_fn(block.data(), TOTAL, "w");
        reader = s.fmemopen_fn(source.data(), TOTAL, "r");
    }
};

template <class File> streams<File> &streams_of(const side<File> &s)
{
    static streams<File> opened(s);
    return opened;
}

// Wall-clock time of a benchmark's loop, for its cost in cycles a byte.
struct loop_clock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

void count_bytes(benchmark::State &state, const loop_clock &clock)
{
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clock.start).count();
    double total = double(state.iterations()) * double(TOTAL);
    state.SetBytesProcessed(int64_t(total));
    state.counters["cycles_per_byte"] = seconds * benchmark::CPUInfo::Get().cycles_per_second / total;
}

template <class File> void put_pieces(benchmark::State &state, const side<File> &s, File *f)
{
    const char *t = text().data();
    loop_clock clock;
    for (auto _ : state) {
        s.fseek_fn(f, 0, SEEK_SET);
        for (size_t at = 0; at < TOTAL; at += PIECE)
            s.fwrite_fn(t + at, 1, PIECE, f);
        benchmark::ClobberMemory();
    }
    count_bytes(state, clock);
}

template <class File> void put_lines(benchmark::State &state, const side<File> &s, File *f)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < TOTAL; at += LINE)
        lines.emplace_back(text().data() + at, LINE);
    loop_clock clock;
    for (auto _ : state) {
        s.fseek_fn(f, 0, SEEK_SET);
        for (const std::string &line : lines)
            s.fputs_fn(line.c_str(), f);
        benchmark::ClobberMemory();
    }
    count_bytes(state, clock);
}

template <class File> void bench_fwrite_memstream(benchmark::State &state, const side<File> *s)
{
    put_pieces(state, *s, streams_of(*s).grown);
}

template <class File> void bench_fputs_memstream(benchmark::State &state, const side<File> *s)
{
    put_lines(state, *s, streams_of(*s).grown);
}

template <class File> void bench_fwrite_fmemopen(benchmark::State &state, const side<File> *s)
{
    put_pieces(state, *s, streams_of(*s).writer);
}

template <class File> void bench_fgets_fmemopen(benchmark::State &state, const side<File> *s)
{
    File *f = streams_of(*s).reader;
    char line[2 * LINE];
    loop_clock clock;
    for (auto _ : state) {
        s->fseek_fn(f, 0, SEEK_SET);
        while (s->fgets_fn(line, sizeof line, f) != nullptr)
            benchmark::DoNotOptimize(line[0]);
    }
    count_bytes(state, clock);
}

// The line buffer is allocated once, by the first call.
template <class File> void bench_getline_fmemopen(benchmark::State &state, const side<File> *s)
{
    File *f = streams_of(*s).reader;
    static char *line = nullptr;
    static size_t size = 0;
    loop_clock clock;
    for (auto _ : state) {
        s->fseek_fn(f, 0, SEEK_SET);
        while (s->getline_fn(&line, &size, f) > 0)
            benchmark::DoNotOptimize(line[0]);
    }
    count_bytes(state, clock);
}

template <class File> void bench_fread_fmemopen(benchmark::State &state, const side<File> *s)
{
    File *f = streams_of(*s).reader;
    char piece[PIECE];
    loop_clock clock;
    for (auto _ : state) {
        s->fseek_fn(f, 0, SEEK_SET);
        while (s->fread_fn(piece, 1, PIECE, f) == PIECE)
            benchmark::DoNotOptimize(piece[0]);
    }
    count_bytes(state, clock);
}

template <class Os, class Host> void register_pair(const char *name, Os os, Host host)
{
    benchmark::RegisterBenchmark((std::string(name) + "/os").c_str(), os, &os_side);
    benchmark::RegisterBenchmark((std::string(name) + "/host").c_str(), host, &host_side);
}

bool register_all()
{
    register_pair("fwrite_open_memstream", bench_fwrite_memstream<os_file>, bench_fwrite_memstream<FILE>);
    register_pair("fputs_open_memstream", bench_fputs_memstream<os_file>, bench_fputs_memstream<FILE>);
    register_pair("fwrite_fmemopen", bench_fwrite_fmemopen<os_file>, bench_fwrite_fmemopen<FILE>);
    register_pair("fgets_fmemopen", bench_fgets_fmemopen<os_file>, bench_fgets_fmemopen<FILE>);
    register_pair("getline_fmemopen", bench_getline_fmemopen<os_file>, bench_getline_fmemopen<FILE>);
    register_pair("fread_fmemopen", bench_fread_fmemopen<os_file>, bench_fread_fmemopen<FILE>);
    return true;
}

const bool registered = register_all();

}  // namespace
