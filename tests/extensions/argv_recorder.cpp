// A plug-in for the launch tests: writes its arguments (not its own path) to argv.out in its
// working directory, each followed by a NUL byte, so the test sees exactly what arrived.
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    std::FILE *f = std::fopen("argv.out.part", "wb");
    if (!f)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fclose(f);
    // Appears whole or not at all.
    return std::rename("argv.out.part", "argv.out") == 0 ? 0 : 1;
}
