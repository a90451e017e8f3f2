// The iso layer's streams against the host C library: random scripts of
// fgetc, ungetc, fputc, fread, fwrite, fseek, ftell and fflush on files
// opened "r+", "w+" and "a+" (iso_stream_host runs them on the host at
// build time) give the same result at every call and leave the same file.
// The library's own rules differ here: without the layer, fseek from the
// current position after ungetc does not count the pushed-back byte.
#include <stdio.h>

#include "iso_stream_host.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace iso_stream;

TEST(stream_scripts_give_the_hosts_results_and_files)
{
    static char final_bytes[512 * 1024];  // more than 40 calls can make
    long index = 0;
    for (const host_script &s : HOST_SCRIPTS) {
        th::set_case(index++);
        fx::make_file("/tmp/f", s.initial, static_cast<size_t>(s.initial_size));
        FILE *f = fopen("/tmp/f", MODE_NAMES[s.mode]);
        CHECK(f != nullptr);
        if (f == nullptr)
            continue;
        long results[40];
        run_script(f, s.ops, s.count, results);
        for (int i = 0; i < s.count; ++i) {
            if (results[i] != s.results[i]) {
                th::put("  call ");
                th::put_long(i);
                th::put(" '");
                th::put_n(&s.ops[i].kind, 1);
                th::put("'\n");
                CHECK_EQ(results[i], s.results[i]);
                break;
            }
        }
        CHECK_EQ(fclose(f), 0);
        long size = fx::read_file("/tmp/f", final_bytes, sizeof final_bytes);
        CHECK_EQ(size, s.final_size);
        CHECK_EQ(fold(FOLD_START, reinterpret_cast<const unsigned char *>(final_bytes), static_cast<unsigned long>(size)),
                 s.final_hash);
    }
}
