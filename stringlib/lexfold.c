#include "stringlib/lexfold.h"

#include <pthread.h>
#include <string.h>

static const char version_text[] = "1.6";

/* Upper-case partner of every code page 1251 byte; built once on first use, by whichever
   thread comes first (callers read many files at once). */
static unsigned char upper_table[256];
static pthread_once_t upper_once = PTHREAD_ONCE_INIT;

static void build_upper_table(void)
{
    static const unsigned char pairs[][2] = {
        /* small, capital: the Cyrillic letters outside the two main blocks */
        {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
        {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
        {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD},
    };
    for (int c = 0; c < 256; ++c)
        upper_table[c] = (unsigned char)c;
    for (int c = 'a'; c <= 'z'; ++c)
        upper_table[c] = (unsigned char)(c - 'a' + 'A');
    for (int c = 0xE0; c <= 0xFF; ++c)
        upper_table[c] = (unsigned char)(c - 0x20);
    for (size_t i = 0; i < sizeof pairs / sizeof pairs[0]; ++i)
        upper_table[pairs[i][0]] = pairs[i][1];
}

void GetVer(unsigned char *result)
{
    size_t n = sizeof version_text - 1;
    result[0] = (unsigned char)n;
    memcpy(result + 1, version_text, n);
}

void UpCaseStr(unsigned char *result, const unsigned char *source)
{
    pthread_once(&upper_once, build_upper_table);
    unsigned char n = source[0];
    result[0] = n;
    for (unsigned i = 1; i <= n; ++i)
        result[i] = upper_table[source[i]];
}

int CompareStr(const unsigned char *a, const unsigned char *b)
{
    unsigned na = a[0], nb = b[0];
    if (na == 0)
        return 1;
    if (na > nb)
        return 0;
    /* Jump from one occurrence of a's first character to the next. */
    const unsigned char *p = b + 1;
    const unsigned char *last = b + 1 + (nb - na);
    while (p <= last) {
        p = memchr(p, a[1], (size_t)(last - p) + 1);
        if (!p)
            return 0;
        if (memcmp(p + 1, a + 2, na - 1) == 0)
            return 1;
        ++p;
    }
    return 0;
}
