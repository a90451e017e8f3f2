/* No include guard: every inclusion defines assert anew from the NDEBUG
 * in force at that point. */

#ifdef __cplusplus
extern "C" {
#endif

/* Writes "prog: file:line: function: Assertion `expression' failed." to
 * descriptor 2, then calls abort. */
__attribute__((noreturn)) void __assert_fail(const char *expression, const char *file,
                                             unsigned int line, const char *function);

#ifdef __cplusplus
}
#endif

#undef assert
#ifdef NDEBUG
#define assert(expression) ((void)0)
#else
#define assert(expression) \
    ((expression) ? (void)0 : __assert_fail(#expression, __FILE__, __LINE__, __func__))
#endif

#if !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L && \
    __STDC_VERSION__ < 202311L
#undef static_assert
#define static_assert _Static_assert
#endif
