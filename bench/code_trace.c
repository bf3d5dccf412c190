/* Runs a command with the standard streams it is given, one instruction at a time under
 * ptrace, and prints each distinct address of the first 8 MiB (a static executable's code)
 * at which it ran an instruction, one a line as valgrind's lackey writes them ("I  ADDR,1"),
 * into the file TRACE. Unlike a run under valgrind, the processor is the real one, so the C
 * library's string functions are the variants it picks for this processor, and the kernel's
 * vDSO is there to be looked up. Exits with the command's status.
 *   code_trace TRACE COMMAND [ARGUMENT...] */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

enum { LIMIT = 8 << 20 };
static unsigned char ran[LIMIT / 8];

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: code_trace TRACE COMMAND [ARGUMENT...]\n");
        return 2;
    }
    FILE* trace = fopen(argv[1], "w");
    if (!trace) {
        perror(argv[1]);
        return 127;
    }
    pid_t child = fork();
    if (child < 0)
        return 127;
    if (child == 0) {
        fclose(trace);
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    int code = 127;
    for (;;) {
        if (waitpid(child, &status, 0) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (WIFEXITED(status)) {
            code = WEXITSTATUS(status);
            break;
        }
        if (WIFSIGNALED(status)) {
            code = 128 + WTERMSIG(status);
            break;
        }
        int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        struct user_regs_struct registers;
        if (ptrace(PTRACE_GETREGS, child, NULL, &registers) == 0 && registers.rip < LIMIT)
            ran[registers.rip / 8] |= (unsigned char)(1u << (registers.rip % 8));
        ptrace(PTRACE_SINGLESTEP, child, NULL, (void*)(long)signal);
    }
    for (unsigned long address = 0; address < LIMIT; ++address)
        if (ran[address / 8] & (1u << (address % 8)))
            fprintf(trace, "I  %08lx,1\n", address);
    fclose(trace);
    return code;
}
