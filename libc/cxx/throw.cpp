// Where the compiler's C++ headers would throw: programs for the OS are
// built without exceptions, so each of these ends the program with one line
// on descriptor 2, the exception's type and what it would have said, and
// abort's status.  std::terminate and the headers' own checks
// (-D_GLIBCXX_ASSERTIONS) end it the same way.
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/cxx/support.h"
#include "libc/string/message.h"

namespace libc {

constinit std::terminate_handler cxx_terminate_handler = nullptr;

[[noreturn]] static void end_with_message(message *text)
{
    message_add(text, "\n");
    size_t length = message_end(text);
    ssize_t ignored = write(2, text->text, length);
    (void)ignored;
    abort();
}

// "TYPE: WHAT", or TYPE alone for an exception that says nothing more.
[[noreturn]] static void end_as_thrown(const char *type, const char *what)
{
    char line[256];
    message text = {line, sizeof line, 0};
    message_add(&text, type);
    if (what != nullptr) {
        message_add(&text, ": ");
        message_add(&text, what);
    }
    end_with_message(&text);
}

// Adds format with its %s, %zu and %% converted; anything else is copied.
static void add_formatted(message *text, const char *format, va_list args)
{
    char one[2] = {0, 0};
    for (const char *p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            message_add(text, va_arg(args, const char *));
            p += 1;
        } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
            message_add_unsigned(text, va_arg(args, size_t));
            p += 2;
        } else if (p[0] == '%' && p[1] == '%') {
            message_add(text, "%");
            p += 1;
        } else {
            one[0] = *p;
            message_add(text, one);
        }
    }
}

}  // namespace libc

using libc::end_as_thrown;

namespace std {

[[gnu::weak]] void __throw_bad_exception(void) { end_as_thrown("std::bad_exception", nullptr); }
[[gnu::weak]] void __throw_bad_alloc(void) { end_as_thrown("std::bad_alloc", nullptr); }
[[gnu::weak]] void __throw_bad_array_new_length(void)
{
    end_as_thrown("std::bad_array_new_length", nullptr);
}
[[gnu::weak]] void __throw_bad_cast(void) { end_as_thrown("std::bad_cast", nullptr); }
[[gnu::weak]] void __throw_bad_typeid(void) { end_as_thrown("std::bad_typeid", nullptr); }
[[gnu::weak]] void __throw_bad_function_call() { end_as_thrown("std::bad_function_call", nullptr); }

[[gnu::weak]] void __throw_logic_error(const char *what) { end_as_thrown("std::logic_error", what); }
[[gnu::weak]] void __throw_domain_error(const char *what) { end_as_thrown("std::domain_error", what); }
[[gnu::weak]] void __throw_invalid_argument(const char *what)
{
    end_as_thrown("std::invalid_argument", what);
}
[[gnu::weak]] void __throw_length_error(const char *what) { end_as_thrown("std::length_error", what); }
[[gnu::weak]] void __throw_out_of_range(const char *what) { end_as_thrown("std::out_of_range", what); }
[[gnu::weak]] void __throw_runtime_error(const char *what) { end_as_thrown("std::runtime_error", what); }
[[gnu::weak]] void __throw_range_error(const char *what) { end_as_thrown("std::range_error", what); }
[[gnu::weak]] void __throw_overflow_error(const char *what)
{
    end_as_thrown("std::overflow_error", what);
}
[[gnu::weak]] void __throw_underflow_error(const char *what)
{
    end_as_thrown("std::underflow_error", what);
}
[[gnu::weak]] void __throw_ios_failure(const char *what) { end_as_thrown("std::ios_base::failure", what); }
[[gnu::weak]] void __throw_ios_failure(const char *what, int) { end_as_thrown("std::ios_base::failure", what); }
[[gnu::weak]] void __throw_system_error(int error) { end_as_thrown("std::system_error", strerror(error)); }

[[gnu::weak]] void __throw_future_error(int code)
{
    char line[96];
    libc::message text = {line, sizeof line, 0};
    libc::message_add(&text, "std::future_error: error ");
    libc::message_add_signed(&text, code);
    libc::end_with_message(&text);
}

[[gnu::weak]] void __throw_out_of_range_fmt(const char *format, ...)
{
    char line[256];
    libc::message text = {line, sizeof line, 0};
    libc::message_add(&text, "std::out_of_range: ");
    va_list args;
    va_start(args, format);
    libc::add_formatted(&text, format, args);
    va_end(args);
    libc::end_with_message(&text);
}

[[gnu::weak]] void __glibcxx_assert_fail(const char *file, int line, const char *function,
                                         const char *condition) noexcept
{
    char line_text[512];
    libc::message text = {line_text, sizeof line_text, 0};
    libc::message_add(&text, file);
    libc::message_add(&text, ":");
    libc::message_add_signed(&text, line);
    libc::message_add(&text, ": ");
    libc::message_add(&text, function);
    libc::message_add(&text, ": Assertion '");
    libc::message_add(&text, condition);
    libc::message_add(&text, "' failed.");
    libc::end_with_message(&text);
}

[[gnu::weak]] terminate_handler set_terminate(terminate_handler handler) noexcept
{
    terminate_handler old = libc::cxx_terminate_handler;
    libc::cxx_terminate_handler = handler;
    return old;
}

[[gnu::weak]] terminate_handler get_terminate() noexcept { return libc::cxx_terminate_handler; }

// A handler that returns is ended as if it had not been set.
[[gnu::weak]] void terminate() noexcept
{
    terminate_handler handler = libc::cxx_terminate_handler;
    if (handler != nullptr)
        handler();
    end_as_thrown("terminate called", nullptr);
}

// Nothing is ever thrown.
[[gnu::weak]] int uncaught_exceptions() noexcept { return 0; }

}  // namespace std
