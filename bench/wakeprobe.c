// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a wake-up costs the machine right now: two processes, one waking the other through a pipe
// every PERIOD_MS and waiting for its answer, and nothing else. bench/run reads their run times
// (/proc/PID/schedstat) second by second beside each span it measures: on a virtual machine the
// host can make every switch between processes several times dearer for seconds at a time, which
// the machine's steal time does not show, and a span with such seconds in it compares unlike
// things. Both processes end with their parent.
//   wakeprobe

#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

enum { PERIOD_MS = 20 };

int main(void)
{
    int ask[2], answer[2];
    if (pipe(ask) != 0 || pipe(answer) != 0)
        return 1;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    char byte = 0;
    pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        while (read(ask[0], &byte, 1) == 1 && write(answer[1], &byte, 1) == 1) {
        }
        return 0;
    }
    const struct timespec period = {0, PERIOD_MS * 1000000L};
    while (write(ask[1], &byte, 1) == 1 && read(answer[0], &byte, 1) == 1)
        nanosleep(&period, NULL);
    return 1;
}
