// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Counts the repaints of one window that reach the X server, as its DAMAGE extension reports
// them (raw reports: one per drawing request that touches the window, its last rectangle marked
// by a clear "more" flag), and the CPU time that the given processes spend over the same span,
// utime + stime from /proc/<pid>/stat. Those move in clock ticks (10 ms), so the span runs on past
// SECONDS, up to three times as long, until the processes have used MIN_TICKS between them.
//   damagecount WINDOW WARMUP_SECONDS SECONDS MIN_TICKS PID...
// Prints one line: "repaints N seconds S cpu T1 T2 ..." with CPU times in seconds.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { MAX_PIDS = 4 };
static int pids;
static char **pid_args;

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

// utime + stime of a process (all its threads), in clock ticks; -1 once it is gone.
static long long cpu_ticks(const char *pid)
{
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%s/stat", pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    // The command name may hold blanks and parentheses: fields are counted from the last ')'.
    const char *p = strrchr(buf, ')');
    unsigned long long utime, stime;
    if (!p
        || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime)
            != 2)
        return -1;
    return (long long)(utime + stime);
}

// Reads every process's CPU ticks into `ticks`; returns their sum, or -1 once one is gone.
static long long cpu_all(long long *ticks)
{
    long long sum = 0;
    for (int i = 0; i < pids; i++) {
        ticks[i] = cpu_ticks(pid_args[i]);
        if (ticks[i] < 0) {
            fprintf(stderr, "damagecount: process %s is gone\n", pid_args[i]);
            return -1;
        }
        sum += ticks[i];
    }
    return sum;
}

// Takes every event that arrives until the deadline; returns the repaints among them.
static long pump(Display *dpy, int damage_notify, double deadline)
{
    long repaints = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type == damage_notify && !((XDamageNotifyEvent *)&event)->more)
                repaints++;
        }
        const double left = deadline - now();
        if (left <= 0)
            return repaints;
        struct pollfd fd = { ConnectionNumber(dpy), POLLIN, 0 };
        poll(&fd, 1, (int)(left * 1000) + 1);
    }
}

int main(int argc, char **argv)
{
    pids = argc - 5;
    pid_args = argv + 5;
    if (pids < 1 || pids > MAX_PIDS) {
        fprintf(stderr, "usage: damagecount WINDOW WARMUP_SECONDS SECONDS MIN_TICKS PID...\n");
        return 2;
    }
    const Window window = strtoul(argv[1], NULL, 0);
    const double warmup = atof(argv[2]), seconds = atof(argv[3]);
    const long long min_ticks = atoll(argv[4]);

    Display *dpy = XOpenDisplay(NULL);
    int event_base, error_base;
    if (!dpy || !XDamageQueryExtension(dpy, &event_base, &error_base)) {
        fprintf(stderr, "damagecount: no display, or no DAMAGE extension on it\n");
        return 1;
    }
    XDamageCreate(dpy, window, XDamageReportRawRectangles);
    XSync(dpy, False);
    pump(dpy, event_base + XDamageNotify, now() + warmup);

    long long before[MAX_PIDS], after[MAX_PIDS];
    const long long first = cpu_all(before);
    const double start = now();
    long repaints = pump(dpy, event_base + XDamageNotify, start + seconds);
    long long last;
    while ((last = cpu_all(after)) >= 0 && first >= 0 && last - first < min_ticks
        && now() < start + 3 * seconds)
        repaints += pump(dpy, event_base + XDamageNotify, now() + 0.25);
    const double span = now() - start;
    if (first < 0 || last < 0)
        return 1;

    printf("repaints %ld seconds %.3f", repaints, span);
    for (int i = 0; i < pids; i++)
        printf(" cpu %.2f", (double)(after[i] - before[i]) / (double)sysconf(_SC_CLK_TCK));
    printf("\n");
    return 0;
}
