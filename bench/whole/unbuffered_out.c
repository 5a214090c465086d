// Loaded into the programs the whole-program benchmark starts (LD_PRELOAD). SDL's disk driver
// writes its sound file through stdio, whose 4096-byte buffer holds several periods back and
// hands them to the kernel together, late. Opened unbuffered, the file takes each period in a
// write() of its own the moment the driver hands it over, so that the benchmark's file watch
// sees every period when it comes and never has to guess when an earlier one was handed over.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef FILE* (*Open)(const char*, const char*);

static FILE* unbuffered(FILE* file, const char* path) {
  const char* out = getenv("SDL_DISKAUDIOFILE");
  if (file && path && out && strcmp(path, out) == 0) setvbuf(file, NULL, _IONBF, 0);
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  static Open real;
  if (!real) real = (Open)dlsym(RTLD_NEXT, "fopen");
  return unbuffered(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
  static Open real;
  if (!real) real = (Open)dlsym(RTLD_NEXT, "fopen64");
  return unbuffered(real(path, mode), path);
}
