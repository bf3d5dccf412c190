/* Runs a command with the standard streams it is given and, at the moment it exits (stopped
 * by ptrace before its memory is taken down), prints its peak resident memory and where its
 * resident pages are, in KiB, from /proc/PID/status and /proc/PID/smaps:
 *   peak N
 *   binary code N        the executable's own pages, by what they hold
 *   binary read-only N
 *   binary data N
 *   heap N
 *   stack N
 *   libraries N          shared libraries and the loader (none for a static program)
 *   other N              anonymous mappings (large allocations), the kernel's vdso and vvar
 * Exits with the command's status.
 *   memory_at_exit COMMAND [ARGUMENT...] */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

enum { CODE, READ_ONLY, DATA, HEAP, STACK, LIBRARIES, OTHER, PLACES };
static const char* const PLACE_NAMES[PLACES] = {"binary code", "binary read-only", "binary data", "heap",
                                                "stack", "libraries", "other"};

/* The kind of a mapping from its smaps header line: address range, permissions, offset,
 * device, inode, path. */
static int place_of(const char* header, const char* executable)
{
    char permissions[8] = "";
    char path[4096] = "";
    sscanf(header, "%*s %7s %*s %*s %*s %4095[^\n]", permissions, path);
    if (strcmp(path, "[heap]") == 0)
        return HEAP;
    if (strcmp(path, "[stack]") == 0)
        return STACK;
    if (strcmp(path, executable) == 0)
        return permissions[2] == 'x' ? CODE : permissions[1] == 'w' ? DATA : READ_ONLY;
    if (path[0] == '/')
        return LIBRARIES;
    return OTHER;
}

static void report(pid_t child)
{
    char name[64], executable[4096], line[4096];
    snprintf(name, sizeof name, "/proc/%d/exe", (int)child);
    ssize_t length = readlink(name, executable, sizeof executable - 1);
    executable[length > 0 ? length : 0] = '\0';

    snprintf(name, sizeof name, "/proc/%d/status", (int)child);
    FILE* status = fopen(name, "r");
    long peak = -1;
    while (status && fgets(line, sizeof line, status))
        sscanf(line, "VmHWM: %ld", &peak);
    if (status)
        fclose(status);

    long kib[PLACES] = {0};
    snprintf(name, sizeof name, "/proc/%d/smaps", (int)child);
    FILE* smaps = fopen(name, "r");
    int place = OTHER;
    while (smaps && fgets(line, sizeof line, smaps)) {
        long rss;
        if (sscanf(line, "Rss: %ld kB", &rss) == 1)
            kib[place] += rss;
        else if (strchr(line, '-') && strchr(line, '-') < strchr(line, ' '))
            place = place_of(line, executable);
    }
    if (smaps)
        fclose(smaps);
    fprintf(stderr, "peak %ld\n", peak);
    for (int i = 0; i < PLACES; ++i)
        fprintf(stderr, "%s %ld\n", PLACE_NAMES[i], kib[i]);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: memory_at_exit COMMAND [ARGUMENT...]\n");
        return 2;
    }
    pid_t child = fork();
    if (child < 0)
        return 127;
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        raise(SIGSTOP);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    ptrace(PTRACE_CONT, child, NULL, NULL);
    for (;;) {
        if (waitpid(child, &status, 0) < 0) {
            if (errno == EINTR)
                continue;
            return 127;
        }
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            return 128 + WTERMSIG(status);
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            report(child);
        else if (WSTOPSIG(status) != SIGTRAP)
            signal = WSTOPSIG(status);  /* passed on, as if nobody watched */
        ptrace(PTRACE_CONT, child, NULL, (void*)(long)signal);
    }
}
