/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A stand-in for the scenery compiler, built for Windows: it reads the job
   named on its command line, talks on both output streams and writes the
   result beside the job, named after it. */
#include <stdio.h>
#include <string.h>

static int copyJob(const char* job, FILE* out)
{
    FILE* in = fopen(job, "rb");
    if (!in)
        return 0;
    char buffer[4096];
    size_t got;
    fputs("BGL\n", out);
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        fwrite(buffer, 1, got, out);
    fclose(in);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bglcomp file.xml\n");
        return 2;
    }
    for (int i = 0; i < 12; ++i) {
        printf("bglcomp: placing object %d of the file\n", i);
        fflush(stdout);
        fprintf(stderr, "bglcomp: warning %d, nothing serious\n", i);
        fflush(stderr);
    }
    char result[1024];
    size_t length = strlen(argv[1]);
    if (length < 4 || length >= sizeof result) {
        fprintf(stderr, "ERROR: bad job name %s\n", argv[1]);
        return 1;
    }
    memcpy(result, argv[1], length - 4);
    strcpy(result + length - 4, ".bgl");
    FILE* out = fopen(result, "wb");
    if (!out || !copyJob(argv[1], out)) {
        fprintf(stderr, "ERROR: cannot read %s or write %s\n", argv[1], result);
        return 1;
    }
    fclose(out);
    printf("bglcomp: done\n");
    return 0;
}
