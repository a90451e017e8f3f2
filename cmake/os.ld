/* Layout of every program for the OS: three loadable segments (code,
 * read-only data, writable data with the zero-filled static storage),
 * entry at _start, nothing run before main.
 *
 * Programs are linked with --orphan-handling=error, so a section this
 * script does not place stops the link with the name of the object file
 * that brought it: constructor and destructor tables (.init_array,
 * .fini_array, .ctors ... of a static object that needs a constructor),
 * thread-local storage (.tdata, .tbss) and whatever else the OS cannot
 * run. */
OUTPUT_FORMAT("elf64-x86-64")
/* The stack protector's guard (libc/fortify/stack_protector.cpp) of a
 * program linked without the compiler wrappers, which choose one at random
 * for each link. */
PROVIDE(__oslibc_stack_guard_value = 0x2f8c5e3a91d7b400);
OUTPUT_ARCH(i386:x86-64)
ENTRY(_start)
EXTERN(_start)

/* The allocator's arena: __oslibc_heap_size bytes (rounded up to a multiple
 * of 16) of zero-filled static storage at the end of the writable segment,
 * reserved only in a program that uses it.  262144 unless the link defines
 * the size:  -Wl,--defsym=__oslibc_heap_size=BYTES  */
PROVIDE(__oslibc_heap_size = 262144);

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
    .plt : { *(.plt .iplt) } :text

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
    .rela : { *(.rela.*) } :rodata

    . = ALIGN(0x1000);
    .data : {
        LONG(0)
        *(.data .data.*)
    } :data
    .got : { *(.got .got.plt .igot.plt) } :data
    .bss : {
        *(.bss .bss.*)
        *(COMMON)
        /* Last, so that every other object stays at a low address whatever
         * the arena's size. */
        . = ALIGN(16);
        PROVIDE(__oslibc_heap_start = .);
        . += DEFINED(__oslibc_heap_start) ? ((__oslibc_heap_size + 15) & ~15) : 0;
        PROVIDE(__oslibc_heap_end = .);
    } :data

    /* Debugging information, in no segment. */
    .debug_aranges 0 : { *(.debug_aranges) }
    .debug_info 0 : { *(.debug_info) }
    .debug_abbrev 0 : { *(.debug_abbrev) }
    .debug_line 0 : { *(.debug_line) }
    .debug_line_str 0 : { *(.debug_line_str) }
    .debug_frame 0 : { *(.debug_frame) }
    .debug_str 0 : { *(.debug_str) }
    .debug_str_offsets 0 : { *(.debug_str_offsets) }
    .debug_loc 0 : { *(.debug_loc) }
    .debug_loclists 0 : { *(.debug_loclists) }
    .debug_ranges 0 : { *(.debug_ranges) }
    .debug_rnglists 0 : { *(.debug_rnglists) }
    .debug_addr 0 : { *(.debug_addr) }
    .debug_macinfo 0 : { *(.debug_macinfo) }
    .debug_macro 0 : { *(.debug_macro) }
    .debug_types 0 : { *(.debug_types) }
    .debug_names 0 : { *(.debug_names) }
    .debug_pubnames 0 : { *(.debug_pubnames) }
    .debug_pubtypes 0 : { *(.debug_pubtypes) }
    .debug_gnu_pubnames 0 : { *(.debug_gnu_pubnames) }
    .debug_gnu_pubtypes 0 : { *(.debug_gnu_pubtypes) }

    /* The symbol tables, placed by name so that lld, too, finds no orphan. */
    .symtab 0 : { *(.symtab) }
    .strtab 0 : { *(.strtab) }
    .shstrtab 0 : { *(.shstrtab) }

    /DISCARD/ : {
        *(.eh_frame .eh_frame_hdr .gcc_except_table)
        *(.note .note.*)
        *(.comment)
        *(.interp .dynamic .dynsym .dynstr .hash .gnu.hash)
    }
}
