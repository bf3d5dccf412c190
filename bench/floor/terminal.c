/* The floor of start-up on a terminal: a static C program that reads the terminal's
 * description for its clear sequence, writes it and the menu (SCREEN_BYTES) and reads one line
 * in the terminal's raw mode, echoing its keys. No locale is loaded: the benchmark's locale,
 * C.UTF-8, names its character set. */
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <term.h>

static const unsigned char screen[] = {SCREEN_BYTES};

static int put_byte(int byte)
{
    char c = (char)byte;
    return write(STDOUT_FILENO, &c, 1) == 1 ? byte : EOF;
}

static void read_answer(void)
{
    struct termios saved, raw;
    tcgetattr(STDIN_FILENO, &saved);
    raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key;
    while (read(STDIN_FILENO, &key, 1) == 1 && key != '\r' && key != '\n')
        put_byte(key);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

int main(void)
{
    int error = 0;
    char* clear = setupterm(NULL, STDOUT_FILENO, &error) == 0 ? tigetstr("clear") : NULL;
    if (clear != NULL && clear != (char*)-1)
        tputs(clear, 1, put_byte);
    if (write(STDOUT_FILENO, screen, sizeof screen) != (ssize_t)sizeof screen)
        return 1;
    read_answer();
    return 0;
}
