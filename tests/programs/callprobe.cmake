# callprobe under hostkernel: every check passes on a sound kernel, and one
# fault rule per check makes exactly that check fail with its line while
# every other check passes.  Each run must leave no scratch file behind.

set(callprobe_scratch /tmp/callprobe.dat /tmp/callprobe.new /tmp/callprobe.dir /tmp/callprobe.missing)
set(callprobe_checks
  trap_registers error_ebadf error_enoent error_efault error_enosys umask
  open_create error_eexist open_access_mode write_position read_position read_eof lseek
  stat_size short_write fsync_close_size o_trunc o_append dup dup2 pipe pipe2
  renameat access chmod unlink mkdir tcgetattr
  getrandom next_call sleep_ms getpid getppid ids fork)
list(LENGTH callprobe_checks callprobe_count)
math(EXPR callprobe_others "${callprobe_count} - 1")

set(callprobe_all_pass "")
foreach(check IN LISTS callprobe_checks)
  string(APPEND callprobe_all_pass "callprobe: PASS ${check}\\n")
endforeach()
string(APPEND callprobe_all_pass "callprobe: ${callprobe_count} passed, 0 failed\\n")

os_program_check(callprobe.pass PROGRAM callprobe STATUS 0
  STDOUT "${callprobe_all_pass}"
  TRACE_LACKS "INJECTED"
  ABSENT ${callprobe_scratch})

# A kernel may transfer fewer bytes than asked at every call: the probe
# takes the count it is given and still passes.
foreach(row
    "short_writes@write:max=3"
    "short_reads@read:max=1"
    "short_random@getrandom:max=1")
  string(REPLACE "@" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 rule)
  os_program_check(callprobe.${name} PROGRAM callprobe STATUS 0
    ARGS --inject=${rule}
    STDOUT "${callprobe_all_pass}"
    TRACE_HAS "(INJECTED)"
    ABSENT ${callprobe_scratch})
endforeach()

# One row per fault: test name @ rule @ the one FAIL line.  when= counts the
# matching calls in the probe's own order (its trace shows them).
# error_enosys has no row: a fault rule cannot name an unknown number.
# sleep_ms has none either: it fails only by never coming back.
foreach(row
    "registers_rbx@getpid:clobber=rbx:when=1@trap_registers rbx=0xeeeeeeeeeeeeeeee expected=0x1111111111111111"
    "registers_rbp@getpid:clobber=rbp:when=1@trap_registers rbp=0xdddddddddddddddd expected=0x2222222222222222"
    "registers_r15@getpid:clobber=r15:when=1@trap_registers r15=0xeaeaeaeaeaeaeaea expected=0x1515151515151515"
    "ebadf@close:fd=-1:error=EINVAL@error_ebadf close(-1)=-22 expected=-9"
    "enoent@open:path=/tmp/callprobe.missing:error=EACCES@error_enoent open(/tmp/callprobe.missing)=-13 expected=-2"
    "efault@stat:path=/:retval=0@error_efault stat(/, 0x10)=0 expected=-14"
    "umask@umask:retval=18:when=2@umask umask(027)=022 expected=077 (the mask set before)"
    "open_create@stat:path=/tmp/callprobe.dat:size=5:when=2@open_create stat(/tmp/callprobe.dat) size=5 expected=0"
    "eexist@open:path=/tmp/callprobe.dat:error=EACCES:when=3@error_eexist open(/tmp/callprobe.dat, O_CREAT|O_EXCL) of an existing file=-13 expected=-17"
    "access_mode@read:fd=3:retval=0:when=1@open_access_mode read of an O_WRONLY descriptor=0 expected=-9"
    "write_overlong@write:fd=3:retval=3:when=4@write_position write(3, 2 bytes)=3 expected=1..2"
    "read_wrong_byte@read:byte=1:value=88:offset=1:when=2@read_position first read byte 1=0x58 expected=0x62"
    "read_early_eof@read:eof=8:offset=9:when=2..3@read_position read(3) end of file after 4 bytes expected=6 bytes"
    "read_at_eof@read:offset=12:retval=3:when=1@read_eof read at end of a 10-byte file=3 expected=0"
    "read_past_end@read:offset=7:retval=5:when=3@read_eof reads from offset 7 of a 10-byte file gave 8 bytes expected=3"
    "lseek@lseek:fd=3:retval=8:when=12@lseek lseek(3, 4, 1)=8 expected=7"
    "stat_size@stat:path=/tmp/callprobe.dat:size=11:when=3@stat_size stat(/tmp/callprobe.dat) size=11 expected=10"
    "fstat_size@fstat:size=9:when=2@stat_size fstat(3) size=9 expected=10"
    "write_uncounted@write:offset=4095:retval=100:when=1@short_write lseek(3, 0, 1)=0 expected=100"
    "write_beyond_count@write:offset=4095:retval=5000:when=1@short_write write(3, 4096 bytes)=5000 expected=1..4096"
    "fsync@fsync:error=EIO@fsync_close_size fsync(3)=-1 errno=5 expected=0"
    # A wrong result other than -1 shows as it is, not as a failure with errno.
    "write_below_error_range@write:fd=3:retval=-5000:when=4@write_position write(3, 2 bytes)=-5000 expected=1..2"
    "fsync_positive@fsync:retval=7@fsync_close_size fsync(3)=7 expected=0"
    "stat_positive@stat:path=/tmp/callprobe.dat:retval=5:when=1@open_create stat(/tmp/callprobe.dat)=5 expected=0"
    "size_after_close@stat:path=/tmp/callprobe.dat:size=4096:when=4@fsync_close_size stat(/tmp/callprobe.dat) size=4096 expected=5000"
    "o_trunc@fstat:size=10:when=4@o_trunc fstat(3) size=10 expected=0"
    "o_append@write:fd=3:retval=2:when=13@o_append lseek(3, 0, 1)=0 expected=12"
    "dup@dup:error=EMFILE@dup dup=-1 errno=24 expected=a new descriptor"
    "dup2@dup2:retval=41@dup2 dup2(3, 42)=41 expected=42"
    "pipe@pipe:retval=0:when=1@pipe pipe gave descriptors -1 and -1 expected=two new ones above 2"
    "pipe2@pipe2:error=EINVAL@pipe2 pipe2=-1 errno=22 expected=0"
    "renameat@renameat:retval=0@renameat stat(/tmp/callprobe.new)=-1 errno=2 expected=0"
    "access@access:path=/tmp/callprobe.missing:retval=0@access access(/tmp/callprobe.missing, F_OK)=0 expected=-2"
    "chmod@chmod:retval=0:when=1@chmod stat(/tmp/callprobe.dat) mode=0100644 expected=0100600"
    "unlink@unlink:path=/tmp/callprobe.dat:retval=0:when=2@unlink stat(/tmp/callprobe.dat) after unlink=0 expected=-2"
    "rmdir@unlink:path=/tmp/callprobe.dir:retval=0:when=2@mkdir stat(/tmp/callprobe.dir) after rmdir=0 expected=-2"
    "tcgetattr@tcgetattr:fd=3:retval=0@tcgetattr tcgetattr(file)=0 expected=non-zero (0 means a terminal)"
    "getrandom_unstored@getrandom:retval=64:when=1@getrandom getrandom(64 bytes)=64 but all 64 bytes still hold 0xa5 expected=random bytes stored"
    "getrandom_overlong@getrandom:retval=65@getrandom getrandom(64 bytes)=65 expected=1..64"
    "next_call@next_call:retval=0@next_call next_call(1) with nothing queued=0 expected=negative"
    "getpid@getpid:retval=-38:when=2@getpid getpid=-38 expected=1..2147483647"
    "getppid@getppid:retval=-1@getppid getppid=-1 expected=0..2147483647"
    "ids@getegid:error=ENOSYS@ids getegid=-38 expected=0..4294967295"
    "fork_no_child@fork:retval=12345@fork child reported 0 bytes expected=16 (the child side did not return from fork)"
    "fork_zero_in_parent@fork:retval=0@fork fork=0 in the calling process expected=the child's pid")
  string(REPLACE "@" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 rule)
  list(GET fields 2 line)
  os_program_check(callprobe.${name} PROGRAM callprobe STATUS 1
    ARGS --inject=${rule}
    CONTAINS "callprobe: FAIL ${line}\\n" "callprobe: ${callprobe_others} passed, 1 failed\\n"
    TRACE_HAS "(INJECTED)"
    ABSENT ${callprobe_scratch})
endforeach()

# No /tmp to create the scratch file in: every file check is skipped, the
# others pass, and the status is 0.
os_program_check(callprobe.no_tmp PROGRAM callprobe STATUS 0
  ARGS --inject=open:path=/tmp/callprobe.dat:error=ENOENT:when=1 --inject=stat:path=/tmp:error=ENOENT
  CONTAINS "callprobe: SKIP open_create cannot create /tmp/callprobe.dat errno=2\\n"
    "callprobe: SKIP tcgetattr cannot create /tmp/callprobe.dat errno=2\\n"
    "callprobe: PASS pipe\\n" "callprobe: PASS fork\\n"
    "callprobe: 15 passed, 0 failed, 20 skipped\\n"
  TRACE_COUNT "open(\"/tmp/callprobe.dat\"=1"
  ABSENT ${callprobe_scratch})

# A writable /tmp in which the scratch file cannot be created: open_create
# fails and the other file checks are skipped.
os_program_check(callprobe.create_fails PROGRAM callprobe STATUS 1
  ARGS --inject=open:path=/tmp/callprobe.dat:error=EIO:when=1
  CONTAINS "callprobe: FAIL open_create open(/tmp/callprobe.dat, 0x242)=-1 errno=5 expected=a new descriptor (/tmp is a writable directory)\\n"
    "callprobe: SKIP tcgetattr file checks stopped after open_create failed\\n"
    "callprobe: 15 passed, 1 failed, 19 skipped\\n"
  ABSENT ${callprobe_scratch})

# A kernel that hands out a standard descriptor for a new file: going on
# would write over it, so the file checks stop.
os_program_check(callprobe.standard_descriptor PROGRAM callprobe STATUS 1
  ARGS --inject=open:path=/tmp/callprobe.dat:retval=1:when=1
  CONTAINS "callprobe: FAIL open_create open(/tmp/callprobe.dat, 0x242)=1 expected=a new descriptor above 2 (file checks stop: going on would write over a standard descriptor)\\n"
    "callprobe: SKIP o_append file checks stopped after open_create (open gave a standard descriptor)\\n"
    "callprobe: 15 passed, 1 failed, 19 skipped\\n"
  TRACE_LACKS "write(1, \"0123456789\"" "close(1) ="
  ABSENT ${callprobe_scratch})

# An OS without fork: the check is skipped.
os_program_check(callprobe.no_fork PROGRAM callprobe STATUS 0
  ARGS --inject=fork:error=ENOSYS
  CONTAINS "callprobe: SKIP fork fork=-38 (ENOSYS): the OS has no fork\\n"
    "callprobe: ${callprobe_others} passed, 0 failed, 1 skipped\\n"
  ABSENT ${callprobe_scratch})
