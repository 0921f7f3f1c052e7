// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the two floors share: Farbo 2's colour cycle in a few lines of C, their command line
//   NAME INTERVAL_MS [RED_UP RED_DOWN GREEN_UP GREEN_DOWN BLUE_UP BLUE_DOWN]
// and their periodic kernel timer. How a colour reaches the screen is each floor's own.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <time.h>

struct channel {
    uint8_t level;
    int falling;
    int up, down;
};

// The red, green and blue channels, in that order.
struct cycle {
    struct channel rgb[3];
};

static inline void step(struct channel *c)
{
    // Only the low 8 bits of a step count, and the level wraps, as in the program.
    c->level = (uint8_t)(c->falling ? c->level - c->down : c->level + c->up);
    if (c->level > 250)
        c->falling = 1;
    if (c->level < 5)
        c->falling = 0;
}

// One tick; returns the colour as 0xRRGGBB.
static inline uint32_t tick(struct cycle *cycle)
{
    for (int i = 0; i < 3; i++)
        step(&cycle->rgb[i]);
    return (uint32_t)cycle->rgb[0].level << 16 | (uint32_t)cycle->rgb[1].level << 8
        | cycle->rgb[2].level;
}

// Reads the command line into the interval and the cycle (the program's default steps where it
// names none); prints the usage and answers 0 when it cannot.
static inline int read_arguments(int argc, char **argv, long *interval, struct cycle *cycle)
{
    if (argc != 2 && argc != 8) {
        fprintf(stderr, "usage: %s INTERVAL_MS [R_UP R_DOWN G_UP G_DOWN B_UP B_DOWN]\n", argv[0]);
        return 0;
    }
    *interval = strtol(argv[1], NULL, 10);
    int steps[6] = { 1, 2, 4, 3, 2, 5 };
    for (int i = 0; argc == 8 && i < 6; i++)
        steps[i] = atoi(argv[2 + i]);
    for (int i = 0; i < 3; i++)
        cycle->rgb[i] = (struct channel) { 0, 0, steps[2 * i], steps[2 * i + 1] };
    return 1;
}

// A periodic timer of `interval` milliseconds, or -1 (with a line on stderr). A relative start,
// then the kernel keeps the period from expiry to expiry: no drift.
static inline int start_timer(const char *name, long interval)
{
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    const struct itimerspec period = { { interval / 1000, interval % 1000 * 1000000L },
        { interval / 1000, interval % 1000 * 1000000L } };
    if (timer < 0 || interval <= 0 || timerfd_settime(timer, 0, &period, NULL) != 0) {
        fprintf(stderr, "%s: cannot start a timer of %ld ms\n", name, interval);
        return -1;
    }
    return timer;
}
