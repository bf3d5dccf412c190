/* The floor of start-up: a C program that writes what roster writes for "0" (the menu, its
 * bytes given in SCREEN_BYTES) and reads the answer. With LOAD_LOCALE it also takes the
 * character set from the locale, as a program that honours the locale must.
 * bench/run.sh builds it, dynamic and static. */
#include <unistd.h>
#ifdef LOAD_LOCALE
#include <langinfo.h>
#include <locale.h>
#endif

static const unsigned char screen[] = {SCREEN_BYTES};

int main(void)
{
#ifdef LOAD_LOCALE
    setlocale(LC_CTYPE, "");
    if (nl_langinfo(CODESET) == NULL)
        return 1;
#endif
    char answer[64];
    if (write(STDOUT_FILENO, screen, sizeof screen) != (ssize_t)sizeof screen || read(STDIN_FILENO, answer, sizeof answer) < 0)
        return 1;
    return 0;
}
