// Runs a program and writes its peak resident memory in kB to a file: peakrun FILE PROGRAM ARGS...
// A process started straight from a benchmark counts the benchmark's own peak as its start
// (the kernel carries the peak of the memory a new process is made from), so the benchmarks
// start their children through this small program, whose memory is small when it starts one.
// The child keeps the standard input and output; peakrun exits with the child's status.

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: peakrun FILE PROGRAM [ARGS...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0)
        return 127;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (wait4(pid, &status, 0, &usage) < 0)
        return 127;
    if (FILE *out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%ld\n", usage.ru_maxrss);
        std::fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
