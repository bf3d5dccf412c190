/* Where the static roster's code and read-only data lie in the binary. The kernel maps a
   file's cached pages up to 64 KiB around each page a process touches, so every 64 KiB of the
   binary that a run touches at all becomes resident whole, used or not. The default layout
   scatters what a session runs over the whole binary (the libraries' members lie in the order
   the link pulled them in), and a session touched every 64 KiB of the code. Here what a
   session at the menus runs is gathered: the program's own code but for its other tasks (the
   class report and its page, the CSV import and export, the command line's options, the
   texts of system failures), the members of the static libraries that its start, menus,
   saves and exit run, and after them what a terminal adds, the line editor and terminfo's
   reading; its read-only data likewise. The rest stays where the default script puts it, and
   is read from the file only by a run that needs it. Nothing here changes what is linked,
   only where it lies.

   The libraries' members are those that the bench's session (piped) and a start-up on a
   terminal touched, as bench/layout.sh lists them, for this system's C library; a member
   missing from the lists, or named otherwise by another release, still links, it only lies
   with the rest. */
SECTIONS
{
  .text.session :
  {
    *crt1.o(.text .text.*) *crtbeginT.o(.text .text.*) *main.cpp.o(.text .text.*)
    /* The program's own code but for its other tasks and the line editor. */
    EXCLUDE_FILE(*libroster_core.a:report_html.cpp.o *libroster_core.a:report_text.cpp.o
                 *libroster_core.a:report_class.cpp.o *libroster_core.a:report_wording.cpp.o
                 *libroster_core.a:report_date.cpp.o *libroster_core.a:class_report.cpp.o
                 *libroster_core.a:folder_name.cpp.o *libroster_core.a:import_csv.cpp.o
                 *libroster_core.a:export_csv.cpp.o *libroster_core.a:csv_table.cpp.o
                 *libroster_core.a:roster_csv.cpp.o *libroster_core.a:csv_encoding.cpp.o
                 *libroster_core.a:input_file.cpp.o *libroster_core.a:output_file.cpp.o
                 *libroster_core.a:command_options.cpp.o *libroster_core.a:command_output.cpp.o
                 *libroster_core.a:failure_text.cpp.o *libroster_core.a:system_failure.cpp.o
                 *libroster_core.a:line_input.cpp.o *libroster_core.a:key_reader.cpp.o
                 *libroster_core.a:line_display.cpp.o *libroster_core.a:character_editing.cpp.o
                 *libroster_core.a:console_characters.cpp.o)
      *libroster_core.a:*(.text .text.*)
    *libroster_file_calls.a:*(.text .text.*)
    /* The C library's start-up (the vDSO's lookup among it) and exit, its allocator and its
       locks. */
    *libc.a:libc-start.o(.text .text.*) *libc.a:libc-tls.o(.text .text.*)
    *libc.a:libc_early_init.o(.text .text.*) *libc.a:init-first.o(.text .text.*)
    *libc.a:init-misc.o(.text .text.*) *libc.a:dl-support.o(.text .text.*)
    *libc.a:dl-debug.o(.text .text.*) *libc.a:dl-find_object.o(.text .text.*)
    *libc.a:dl-tls.o(.text .text.*) *libc.a:dl-tls_init_tp.o(.text .text.*)
    *libc.a:dl-tunables.o(.text .text.*) *libc.a:dl-early_allocate.o(.text .text.*)
    *libc.a:dl-load.o(.text .text.*) *libc.a:dl-origin.o(.text .text.*)
    *libc.a:dl-reloc.o(.text .text.*) *libc.a:dl-lookup.o(.text .text.*)
    *libc.a:dl-object.o(.text .text.*) *libc.a:dl-setup_hash.o(.text .text.*)
    *libc.a:elision-conf.o(.text .text.*) *libc.a:pthread_mutex_conf.o(.text .text.*)
    *libc.a:cxa_atexit.o(.text .text.*) *libc.a:atexit.o(.text .text.*)
    *libc.a:exit.o(.text .text.*) *libc.a:libc-cleanup.o(.text .text.*)
    *libc.a:_exit.o(.text .text.*) *libc.a:getenv.o(.text .text.*)
    *libc.a:errno-loc.o(.text .text.*) *libc.a:ctype.o(.text .text.*)
    *libc.a:ctype-info.o(.text .text.*) *libc.a:bsd-_setjmp.o(.text .text.*)
    *libc.a:setjmp.o(.text .text.*) *libc.a:sigjmp.o(.text .text.*)
    *libc.a:signal.o(.text .text.*) *libc.a:sigaction.o(.text .text.*)
    *libc.a:libc_sigaction.o(.text .text.*) *libc.a:sigempty.o(.text .text.*)
    *libc.a:pthread_mutex_lock.o(.text .text.*)
    *libc.a:pthread_mutex_unlock.o(.text .text.*) *libc.a:genops.o(.text .text.*)
    *libc.a:malloc.o(.text .text.*) *libc.a:brk.o(.text .text.*) *libc.a:sbrk.o(.text .text.*)
    *libc.a:mprotect.o(.text .text.*) *libc.a:getrlimit64.o(.text .text.*)
    /* What a terminal adds: the line editor, terminfo's reading of the clear sequence and
       the parts of the C library that terminfo calls. */
    *libroster_core.a:line_input.cpp.o(.text .text.*)
    *libroster_core.a:key_reader.cpp.o(.text .text.*)
    *libroster_core.a:line_display.cpp.o(.text .text.*)
    *libroster_core.a:character_editing.cpp.o(.text .text.*)
    *libroster_core.a:console_characters.cpp.o(.text .text.*)
    *libtinfo.a:lib_setup.o(.text .text.*) *libtinfo.a:lib_ti.o(.text .text.*)
    *libtinfo.a:lib_tputs.o(.text .text.*) *libtinfo.a:lib_ttyflags.o(.text .text.*)
    *libtinfo.a:read_entry.o(.text .text.*) *libtinfo.a:access.o(.text .text.*)
    *libtinfo.a:alloc_ttype.o(.text .text.*) *libtinfo.a:comp_hash.o(.text .text.*)
    *libtinfo.a:comp_captab.o(.text .text.*) *libtinfo.a:db_iterator.o(.text .text.*)
    *libtinfo.a:doalloc.o(.text .text.*) *libtinfo.a:getenv_num.o(.text .text.*)
    *libtinfo.a:home_terminfo.o(.text .text.*) *libtinfo.a:lib_baudrate.o(.text .text.*)
    *libtinfo.a:lib_cur_term.o(.text .text.*)
    *libc.a:iofopen.o(.text .text.*) *libc.a:iofread.o(.text .text.*)
    *libc.a:iofclose.o(.text .text.*) *libc.a:fileops.o(.text .text.*)
    *libc.a:filedoalloc.o(.text .text.*) *libc.a:iovsprintf.o(.text .text.*)
    *libc.a:strops.o(.text .text.*) *libc.a:sprintf_chk.o(.text .text.*)
    *libc.a:memcpy_chk-nonshared.o(.text .text.*) *libc.a:vfprintf-internal.o(.text .text.*)
    *libc.a:strchrnul-evex.o(.text .text.*) *libc.a:strcpy-evex.o(.text .text.*)
    *libc.a:strncpy-evex.o(.text .text.*) *libc.a:strnlen-evex.o(.text .text.*)
    *libc.a:strstr-avx512.o(.text .text.*) *libc.a:sigprocmask.o(.text .text.*)
    *libc.a:pthread_sigmask.o(.text .text.*) *libc.a:sigempty.o(.text .text.*)
    *libc.a:sigaddset.o(.text .text.*) *libc.a:time.o(.text .text.*)
    *libc.a:getuid.o(.text .text.*) *libc.a:geteuid.o(.text .text.*)
    *libc.a:getgid.o(.text .text.*) *libc.a:getegid.o(.text .text.*)
    *libc.a:sysconf.o(.text .text.*) *libc.a:access.o(.text .text.*) *libc.a:poll.o(.text .text.*)
    *libc.a:ppoll.o(.text .text.*) *libc.a:speed.o(.text .text.*)
    *libc.a:tcsetattr.o(.text .text.*) *libc.a:ioctl.o(.text .text.*)
    /* The string functions' variants that a processor with AVX2 but not AVX-512 runs. */
    *libc.a:memchr-avx2.o(.text .text.*) *libc.a:memcmp-avx2-movbe.o(.text .text.*)
    *libc.a:memmove-avx-unaligned-erms.o(.text .text.*)
    *libc.a:memset-avx2-unaligned-erms.o(.text .text.*) *libc.a:strchr-avx2.o(.text .text.*)
    *libc.a:strchrnul-avx2.o(.text .text.*) *libc.a:strcmp-avx2.o(.text .text.*)
    *libc.a:strcpy-avx2.o(.text .text.*) *libc.a:strcspn-sse4.o(.text .text.*)
    *libc.a:strlen-avx2.o(.text .text.*) *libc.a:strncmp-avx2.o(.text .text.*)
    *libc.a:strncpy-avx2.o(.text .text.*) *libc.a:strnlen-avx2.o(.text .text.*)
    *libc.a:strrchr-avx2.o(.text .text.*) *libc.a:strstr-sse2-unaligned.o(.text .text.*)
  }
}
INSERT BEFORE .text;

/* The end of the code, where the exit runs the C library's last function (.fini), is touched
   by every run: the rest of what a session runs is put there, from a 64 KiB boundary on, so
   that the last 64 KiB of the code hold it, the exit's function and nothing else. The gap
   before the boundary is filled (up to 64 KiB of the file, never read) rather than left to
   split the code into two mappings, which the C library's start-up would walk. */
SECTIONS
{
  .text.session_end :
  {
    . = ALIGN(0x10000);
    /* The C++ runtime a session runs: allocation, the hash table's sizes, the parse of a
       score, the registration of the unwinder's tables. */
    *libstdc++.a:eh_alloc.o(.text .text.*) *libstdc++.a:memory_resource.o(.text .text.*)
    *libstdc++.a:system_error.o(.text .text.*) *libstdc++.a:new_op.o(.text .text.*)
    *libstdc++.a:del_op.o(.text .text.*) *libstdc++.a:del_ops.o(.text .text.*)
    *libstdc++.a:hashtable_c++0x.o(.text .text.*)
    *libstdc++.a:floating_from_chars.o(.text .text.*)
    *libgcc_eh.a:unwind-dw2-fde-dip.o(.text .text.*)
    /* The C library's string functions: each selector, and the variant this machine's
       processor (one with AVX-512) runs. */
    *libc.a:memchr.o(.text .text.*) *libc.a:memcmp.o(.text .text.*)
    *libc.a:memcpy.o(.text .text.*) *libc.a:memmove.o(.text .text.*)
    *libc.a:mempcpy.o(.text .text.*) *libc.a:memset.o(.text .text.*)
    *libc.a:rawmemchr.o(.text .text.*) *libc.a:stpcpy.o(.text .text.*)
    *libc.a:strcasecmp_l.o(.text .text.*) *libc.a:strchr.o(.text .text.*)
    *libc.a:strchrnul.o(.text .text.*) *libc.a:strcmp.o(.text .text.*)
    *libc.a:strcpy.o(.text .text.*) *libc.a:strcspn.o(.text .text.*)
    *libc.a:strdup.o(.text .text.*) *libc.a:strlen.o(.text .text.*)
    *libc.a:strncase_l.o(.text .text.*) *libc.a:strncat.o(.text .text.*)
    *libc.a:strncmp.o(.text .text.*) *libc.a:strncpy.o(.text .text.*)
    *libc.a:strnlen.o(.text .text.*) *libc.a:strrchr.o(.text .text.*)
    *libc.a:strspn.o(.text .text.*) *libc.a:strstr.o(.text .text.*)
    *libc.a:wcslen.o(.text .text.*) *libc.a:wcsnlen.o(.text .text.*)
    *libc.a:wmemchr.o(.text .text.*) *libc.a:wmemset.o(.text .text.*)
    *libc.a:memchr-evex.o(.text .text.*) *libc.a:memcmp-evex-movbe.o(.text .text.*)
    *libc.a:memmove-avx512-unaligned-erms.o(.text .text.*)
    *libc.a:memset-avx512-unaligned-erms.o(.text .text.*) *libc.a:strchr-evex.o(.text .text.*)
    *libc.a:strcmp-evex.o(.text .text.*) *libc.a:strlen-evex.o(.text .text.*)
    *libc.a:strncmp-evex.o(.text .text.*) *libc.a:strrchr-evex.o(.text .text.*)
    /* The system calls of a session's reads, writes, saves and folder listing. */
    *libc.a:read.o(.text .text.*) *libc.a:write.o(.text .text.*) *libc.a:open64.o(.text .text.*)
    *libc.a:open64_nocancel.o(.text .text.*) *libc.a:close.o(.text .text.*)
    *libc.a:close_nocancel.o(.text .text.*) *libc.a:fcntl64.o(.text .text.*)
    *libc.a:fcntl_nocancel.o(.text .text.*) *libc.a:flock.o(.text .text.*)
    *libc.a:fsync.o(.text .text.*) *libc.a:stat64.o(.text .text.*)
    *libc.a:fstat64.o(.text .text.*) *libc.a:lstat64.o(.text .text.*)
    *libc.a:fstatat64.o(.text .text.*) *libc.a:faccessat.o(.text .text.*)
    *libc.a:fchmod.o(.text .text.*) *libc.a:fchown.o(.text .text.*)
    *libc.a:rename.o(.text .text.*) *libc.a:renameat2.o(.text .text.*)
    *libc.a:readlink.o(.text .text.*) *libc.a:opendir.o(.text .text.*)
    *libc.a:closedir.o(.text .text.*) *libc.a:readdir64.o(.text .text.*)
    *libc.a:getdents64.o(.text .text.*) *libc.a:isatty.o(.text .text.*)
    *libc.a:tcgetattr.o(.text .text.*) *libc.a:getrandom.o(.text .text.*)
    *libc.a:clock_gettime.o(.text .text.*)
  }
}
INSERT AFTER .text;

/* The read-only data the same code reads, gathered after the rest of .rodata: first what a
   terminal adds (the line editor's character tables, terminfo's) and the GB18030 console's
   table, then, next to the start of .eh_frame, which the start-up reads, what every session
   reads: the program's own constants and texts, the GBK tables, the read-only data of the
   libraries' members above and the C library's character classes. The linker merges the
   texts (.str) and constants (.cst) of an output section into one place, where the first of
   them lies: the first part takes none of them, so that they lie in the second. */
SECTIONS
{
  .rodata.session :
  {
    *libroster_core.a:character_tables.cpp.o(.rodata .rodata.*)
    *libroster_core.a:gbk_tables.cpp.o(.rodata.GB18030_EXTRA_PAIRS)
    *libtinfo.a:lib_setup.o(.rodata) *libtinfo.a:lib_ti.o(.rodata)
    *libtinfo.a:lib_tputs.o(.rodata) *libtinfo.a:lib_ttyflags.o(.rodata)
    *libtinfo.a:read_entry.o(.rodata) *libtinfo.a:access.o(.rodata)
    *libtinfo.a:alloc_ttype.o(.rodata) *libtinfo.a:comp_hash.o(.rodata)
    *libtinfo.a:comp_captab.o(.rodata) *libtinfo.a:db_iterator.o(.rodata)
    *libtinfo.a:doalloc.o(.rodata) *libtinfo.a:getenv_num.o(.rodata)
    *libtinfo.a:home_terminfo.o(.rodata) *libtinfo.a:lib_baudrate.o(.rodata)
    *libtinfo.a:lib_cur_term.o(.rodata) *libc.a:iofopen.o(.rodata) *libc.a:iofread.o(.rodata)
    *libc.a:iofclose.o(.rodata) *libc.a:fileops.o(.rodata) *libc.a:filedoalloc.o(.rodata)
    *libc.a:iovsprintf.o(.rodata) *libc.a:strops.o(.rodata) *libc.a:sprintf_chk.o(.rodata)
    *libc.a:memcpy_chk-nonshared.o(.rodata) *libc.a:vfprintf-internal.o(.rodata)
    *libc.a:strchrnul-evex.o(.rodata) *libc.a:strcpy-evex.o(.rodata)
    *libc.a:strncpy-evex.o(.rodata) *libc.a:strnlen-evex.o(.rodata)
    *libc.a:strstr-avx512.o(.rodata) *libc.a:sigprocmask.o(.rodata)
    *libc.a:pthread_sigmask.o(.rodata) *libc.a:sigempty.o(.rodata) *libc.a:sigaddset.o(.rodata)
    *libc.a:time.o(.rodata) *libc.a:getuid.o(.rodata) *libc.a:geteuid.o(.rodata)
    *libc.a:getgid.o(.rodata) *libc.a:getegid.o(.rodata) *libc.a:sysconf.o(.rodata)
    *libc.a:access.o(.rodata) *libc.a:poll.o(.rodata) *libc.a:ppoll.o(.rodata)
    *libc.a:speed.o(.rodata) *libc.a:tcsetattr.o(.rodata) *libc.a:ioctl.o(.rodata)
    *libc.a:C-time.o(.rodata)
    *main.cpp.o(.rodata .rodata.*)
    EXCLUDE_FILE(*libroster_core.a:report_html.cpp.o *libroster_core.a:report_text.cpp.o
                 *libroster_core.a:report_class.cpp.o *libroster_core.a:report_wording.cpp.o
                 *libroster_core.a:report_date.cpp.o *libroster_core.a:class_report.cpp.o
                 *libroster_core.a:folder_name.cpp.o *libroster_core.a:import_csv.cpp.o
                 *libroster_core.a:export_csv.cpp.o *libroster_core.a:csv_table.cpp.o
                 *libroster_core.a:roster_csv.cpp.o *libroster_core.a:csv_encoding.cpp.o
                 *libroster_core.a:input_file.cpp.o *libroster_core.a:output_file.cpp.o
                 *libroster_core.a:command_options.cpp.o *libroster_core.a:command_output.cpp.o
                 *libroster_core.a:failure_text.cpp.o *libroster_core.a:system_failure.cpp.o)
      *libroster_core.a:*(.rodata .rodata.*)
    *libroster_file_calls.a:*(.rodata .rodata.*)
    *libc.a:varshift.o(.rodata .rodata.*) *libc.a:C-ctype.o(.rodata .rodata.*)
    *libstdc++.a:eh_alloc.o(.rodata .rodata.*) *libstdc++.a:memory_resource.o(.rodata .rodata.*)
    *libstdc++.a:system_error.o(.rodata .rodata.*) *libstdc++.a:new_op.o(.rodata .rodata.*)
    *libstdc++.a:del_op.o(.rodata .rodata.*) *libstdc++.a:del_ops.o(.rodata .rodata.*)
    *libstdc++.a:hashtable_c++0x.o(.rodata .rodata.*)
    *libstdc++.a:floating_from_chars.o(.rodata .rodata.*)
    *libgcc_eh.a:unwind-dw2-fde-dip.o(.rodata .rodata.*) *libc.a:libc-start.o(.rodata .rodata.*)
    *libc.a:libc-tls.o(.rodata .rodata.*) *libc.a:libc_early_init.o(.rodata .rodata.*)
    *libc.a:init-first.o(.rodata .rodata.*) *libc.a:init-misc.o(.rodata .rodata.*)
    *libc.a:dl-support.o(.rodata .rodata.*) *libc.a:dl-debug.o(.rodata .rodata.*)
    *libc.a:dl-find_object.o(.rodata .rodata.*) *libc.a:dl-tls.o(.rodata .rodata.*)
    *libc.a:dl-tls_init_tp.o(.rodata .rodata.*) *libc.a:dl-tunables.o(.rodata .rodata.*)
    *libc.a:dl-early_allocate.o(.rodata .rodata.*) *libc.a:dl-load.o(.rodata .rodata.*)
    *libc.a:dl-origin.o(.rodata .rodata.*) *libc.a:dl-reloc.o(.rodata .rodata.*)
    *libc.a:dl-lookup.o(.rodata .rodata.*) *libc.a:dl-object.o(.rodata .rodata.*)
    *libc.a:dl-setup_hash.o(.rodata .rodata.*) *libc.a:elision-conf.o(.rodata .rodata.*)
    *libc.a:pthread_mutex_conf.o(.rodata .rodata.*) *libc.a:cxa_atexit.o(.rodata .rodata.*)
    *libc.a:atexit.o(.rodata .rodata.*) *libc.a:exit.o(.rodata .rodata.*)
    *libc.a:libc-cleanup.o(.rodata .rodata.*) *libc.a:_exit.o(.rodata .rodata.*)
    *libc.a:getenv.o(.rodata .rodata.*) *libc.a:errno-loc.o(.rodata .rodata.*)
    *libc.a:ctype.o(.rodata .rodata.*) *libc.a:ctype-info.o(.rodata .rodata.*)
    *libc.a:bsd-_setjmp.o(.rodata .rodata.*) *libc.a:setjmp.o(.rodata .rodata.*)
    *libc.a:sigjmp.o(.rodata .rodata.*) *libc.a:signal.o(.rodata .rodata.*)
    *libc.a:sigaction.o(.rodata .rodata.*) *libc.a:libc_sigaction.o(.rodata .rodata.*)
    *libc.a:pthread_mutex_lock.o(.rodata .rodata.*)
    *libc.a:pthread_mutex_unlock.o(.rodata .rodata.*) *libc.a:genops.o(.rodata .rodata.*)
    *libc.a:malloc.o(.rodata .rodata.*) *libc.a:brk.o(.rodata .rodata.*)
    *libc.a:sbrk.o(.rodata .rodata.*) *libc.a:mprotect.o(.rodata .rodata.*)
    *libc.a:getrlimit64.o(.rodata .rodata.*) *libc.a:memchr.o(.rodata .rodata.*)
    *libc.a:memcmp.o(.rodata .rodata.*) *libc.a:memcpy.o(.rodata .rodata.*)
    *libc.a:memmove.o(.rodata .rodata.*) *libc.a:mempcpy.o(.rodata .rodata.*)
    *libc.a:memset.o(.rodata .rodata.*) *libc.a:rawmemchr.o(.rodata .rodata.*)
    *libc.a:stpcpy.o(.rodata .rodata.*) *libc.a:strcasecmp_l.o(.rodata .rodata.*)
    *libc.a:strchr.o(.rodata .rodata.*) *libc.a:strchrnul.o(.rodata .rodata.*)
    *libc.a:strcmp.o(.rodata .rodata.*) *libc.a:strcpy.o(.rodata .rodata.*)
    *libc.a:strcspn.o(.rodata .rodata.*) *libc.a:strdup.o(.rodata .rodata.*)
    *libc.a:strlen.o(.rodata .rodata.*) *libc.a:strncase_l.o(.rodata .rodata.*)
    *libc.a:strncat.o(.rodata .rodata.*) *libc.a:strncmp.o(.rodata .rodata.*)
    *libc.a:strncpy.o(.rodata .rodata.*) *libc.a:strnlen.o(.rodata .rodata.*)
    *libc.a:strrchr.o(.rodata .rodata.*) *libc.a:strspn.o(.rodata .rodata.*)
    *libc.a:strstr.o(.rodata .rodata.*) *libc.a:wcslen.o(.rodata .rodata.*)
    *libc.a:wcsnlen.o(.rodata .rodata.*) *libc.a:wmemchr.o(.rodata .rodata.*)
    *libc.a:wmemset.o(.rodata .rodata.*) *libc.a:memchr-evex.o(.rodata .rodata.*)
    *libc.a:memcmp-evex-movbe.o(.rodata .rodata.*)
    *libc.a:memmove-avx512-unaligned-erms.o(.rodata .rodata.*)
    *libc.a:memset-avx512-unaligned-erms.o(.rodata .rodata.*)
    *libc.a:strchr-evex.o(.rodata .rodata.*) *libc.a:strcmp-evex.o(.rodata .rodata.*)
    *libc.a:strlen-evex.o(.rodata .rodata.*) *libc.a:strncmp-evex.o(.rodata .rodata.*)
    *libc.a:strrchr-evex.o(.rodata .rodata.*) *libc.a:read.o(.rodata .rodata.*)
    *libc.a:write.o(.rodata .rodata.*) *libc.a:open64.o(.rodata .rodata.*)
    *libc.a:open64_nocancel.o(.rodata .rodata.*) *libc.a:close.o(.rodata .rodata.*)
    *libc.a:close_nocancel.o(.rodata .rodata.*) *libc.a:fcntl64.o(.rodata .rodata.*)
    *libc.a:fcntl_nocancel.o(.rodata .rodata.*) *libc.a:flock.o(.rodata .rodata.*)
    *libc.a:fsync.o(.rodata .rodata.*) *libc.a:stat64.o(.rodata .rodata.*)
    *libc.a:fstat64.o(.rodata .rodata.*) *libc.a:lstat64.o(.rodata .rodata.*)
    *libc.a:fstatat64.o(.rodata .rodata.*) *libc.a:faccessat.o(.rodata .rodata.*)
    *libc.a:fchmod.o(.rodata .rodata.*) *libc.a:fchown.o(.rodata .rodata.*)
    *libc.a:rename.o(.rodata .rodata.*) *libc.a:renameat2.o(.rodata .rodata.*)
    *libc.a:readlink.o(.rodata .rodata.*) *libc.a:opendir.o(.rodata .rodata.*)
    *libc.a:closedir.o(.rodata .rodata.*) *libc.a:readdir64.o(.rodata .rodata.*)
    *libc.a:getdents64.o(.rodata .rodata.*) *libc.a:isatty.o(.rodata .rodata.*)
    *libc.a:tcgetattr.o(.rodata .rodata.*) *libc.a:getrandom.o(.rodata .rodata.*)
    *libc.a:clock_gettime.o(.rodata .rodata.*)
    *libtinfo.a:lib_setup.o(.rodata .rodata.*) *libtinfo.a:lib_ti.o(.rodata .rodata.*)
    *libtinfo.a:lib_tputs.o(.rodata .rodata.*) *libtinfo.a:lib_ttyflags.o(.rodata .rodata.*)
    *libtinfo.a:read_entry.o(.rodata .rodata.*) *libtinfo.a:access.o(.rodata .rodata.*)
    *libtinfo.a:alloc_ttype.o(.rodata .rodata.*) *libtinfo.a:comp_hash.o(.rodata .rodata.*)
    *libtinfo.a:comp_captab.o(.rodata .rodata.*) *libtinfo.a:db_iterator.o(.rodata .rodata.*)
    *libtinfo.a:doalloc.o(.rodata .rodata.*) *libtinfo.a:getenv_num.o(.rodata .rodata.*)
    *libtinfo.a:home_terminfo.o(.rodata .rodata.*) *libtinfo.a:lib_baudrate.o(.rodata .rodata.*)
    *libtinfo.a:lib_cur_term.o(.rodata .rodata.*) *libc.a:iofopen.o(.rodata .rodata.*)
    *libc.a:iofread.o(.rodata .rodata.*) *libc.a:iofclose.o(.rodata .rodata.*)
    *libc.a:fileops.o(.rodata .rodata.*) *libc.a:filedoalloc.o(.rodata .rodata.*)
    *libc.a:iovsprintf.o(.rodata .rodata.*) *libc.a:strops.o(.rodata .rodata.*)
    *libc.a:sprintf_chk.o(.rodata .rodata.*) *libc.a:memcpy_chk-nonshared.o(.rodata .rodata.*)
    *libc.a:vfprintf-internal.o(.rodata .rodata.*) *libc.a:strchrnul-evex.o(.rodata .rodata.*)
    *libc.a:strcpy-evex.o(.rodata .rodata.*) *libc.a:strncpy-evex.o(.rodata .rodata.*)
    *libc.a:strnlen-evex.o(.rodata .rodata.*) *libc.a:strstr-avx512.o(.rodata .rodata.*)
    *libc.a:sigprocmask.o(.rodata .rodata.*) *libc.a:pthread_sigmask.o(.rodata .rodata.*)
    *libc.a:sigempty.o(.rodata .rodata.*) *libc.a:sigaddset.o(.rodata .rodata.*)
    *libc.a:time.o(.rodata .rodata.*) *libc.a:getuid.o(.rodata .rodata.*)
    *libc.a:geteuid.o(.rodata .rodata.*) *libc.a:getgid.o(.rodata .rodata.*)
    *libc.a:getegid.o(.rodata .rodata.*) *libc.a:sysconf.o(.rodata .rodata.*)
    *libc.a:access.o(.rodata .rodata.*) *libc.a:poll.o(.rodata .rodata.*)
    *libc.a:ppoll.o(.rodata .rodata.*) *libc.a:speed.o(.rodata .rodata.*)
    *libc.a:tcsetattr.o(.rodata .rodata.*) *libc.a:ioctl.o(.rodata .rodata.*)
    *libc.a:C-time.o(.rodata .rodata.*)
  }
}
INSERT AFTER .rodata;
