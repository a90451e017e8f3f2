/* Layout of every program for the OS: three loadable segments (code,
 * read-only data, writable data with the zero-filled static storage),
 * entry at _start, nothing run before main. */
OUTPUT_FORMAT("elf64-x86-64")
OUTPUT_ARCH(i386:x86-64)
ENTRY(_start)
EXTERN(_start)

PHDRS
{
    text   PT_LOAD FLAGS(5);   /* R+X */
    rodata PT_LOAD FLAGS(4);   /* R   */
    data   PT_LOAD FLAGS(6);   /* R+W */
}

SECTIONS
{
    . = 0x400000 + SIZEOF_HEADERS;
    .text : {
        *(.text.start)
        *(.text .text.*)
    } :text

    . = ALIGN(0x1000);
    /* Each of the three segments keeps at least one word, so that a program
     * without read-only or initialised data still has three well-formed
     * loadable segments at their own addresses. */
    .rodata : {
        LONG(0)
        *(.rodata .rodata.*)
        . = ALIGN(8);
        __start_test_cases = .;
        KEEP(*(test_cases))
        __stop_test_cases = .;
    } :rodata

    . = ALIGN(0x1000);
    .data : {
        LONG(0)
        *(.data .data.*)
    } :data
    .bss : {
        *(.bss .bss.*)
        *(COMMON)
    } :data

    .init_array : { *(.preinit_array .init_array .init_array.* .ctors .ctors.*) } :data
    .fini_array : { *(.fini_array .fini_array.* .dtors .dtors.*) } :data
    ASSERT(SIZEOF(.init_array) == 0, "constructors are not allowed: nothing may run before main")
    ASSERT(SIZEOF(.fini_array) == 0, "destructors are not allowed")

    /DISCARD/ : {
        *(.eh_frame .eh_frame_hdr .gcc_except_table)
        *(.note .note.*)
        *(.comment)
        *(.interp .dynamic .dynsym .dynstr .hash .gnu.hash)
    }
}
