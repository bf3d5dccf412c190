/* Runs a command on a new pseudo-terminal (its standard input, output and error), types the
 * keys given once the command waits for a line in the editor's raw mode, throws away what it
 * writes and waits for it to end. Exits with the command's status.
 *   on_terminal KEYS COMMAND [ARGUMENT...]       (KEYS: "0\r" types 0 and Enter) */
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

/* Reads what the command wrote for up to milliseconds; 0 once it has closed the terminal. */
static int drain(int master, int milliseconds)
{
    struct pollfd ready = {master, POLLIN, 0};
    char buffer[4096];
    if (poll(&ready, 1, milliseconds) <= 0)
        return 1;
    return read(master, buffer, sizeof buffer) > 0;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: on_terminal KEYS COMMAND [ARGUMENT...]\n");
        return 2;
    }
    struct winsize size = {40, 100, 0, 0};
    int master;
    pid_t child = forkpty(&master, NULL, NULL, &size);
    if (child < 0)
        return 127;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    /* The keys go in once the editor has switched the terminal out of canonical mode. */
    struct termios settings;
    int open = 1;
    for (int waited = 0; open && waited < 60000; waited += 10) {
        if (tcgetattr(master, &settings) == 0 && !(settings.c_lflag & ICANON))
            break;
        open = drain(master, 10);
    }
    if (open && write(master, argv[1], strlen(argv[1])) < 0)
        perror("on_terminal: write");
    while (open)
        open = drain(master, 1000);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
