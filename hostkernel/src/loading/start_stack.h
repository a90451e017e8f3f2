// The program's initial stack: argc word at rsp, argv pointers, null, envp
// pointers, null; the strings above the vectors.
#ifndef HK_START_STACK_H
#define HK_START_STACK_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hk {

struct StartVectors {
    // Views of strings that outlive build_start_stack, which copies them.
    std::vector<std::string_view> argv;
    std::vector<std::string_view> envp;
    bool unterminated = false;          // argv[argc] points at "(unterminated)"
    std::optional<long> argc_word;      // stored instead of argv.size()
};

// Bytes the vectors and strings need at the top of the stack.
size_t start_stack_bytes(const StartVectors &v);

// Lays the vectors out at the top of [base, base + size) and returns the
// 16-byte aligned address of the argc word.  size must be at least
// start_stack_bytes(v).
uintptr_t build_start_stack(unsigned char *base, size_t size, const StartVectors &v);

}  // namespace hk

#endif
