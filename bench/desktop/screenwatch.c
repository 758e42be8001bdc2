/* The desktop benchmark's eyes and hands: starts a program and times, from
 * the X server's own screen pixels, when a rectangle of the screen comes to
 * match a reference picture; clicks through XTest and times from the click.
 * Nothing is read from the program measured.
 *
 * It reads commands on stdin, one a line, fields separated by tabs, and
 * answers each with one line on stdout:
 *   env NAME=VALUE          for the programs started from now on
 *   clearenv                they start with no environment
 *   cwd DIR
 *   output FILE             their stdout and stderr go there (default: ours)
 *   start PATH ARGV0 [ARG...]   fork and exec; the mark is taken just before
 *                               -> "started PID MARK" (CLOCK_MONOTONIC)
 *   click X Y               press and release button 1 there; the mark is the
 *                           moment the press leaves for the server -> "clicked MARK"
 *   wait X Y W H REF FRACTION TOLERANCE TIMEOUT_S
 *                           polls until at least FRACTION of the rectangle's
 *                           pixels are within TOLERANCE (per channel) of REF,
 *                           a binary PPM of the same size
 *                           -> "matched MS" (since the mark) or "timeout"
 *   waitchange X Y W H REF FRACTION TOLERANCE TIMEOUT_S
 *                           the same, until more than FRACTION of them are
 *                           not (REF: what was there before the program)
 *                           -> "changed MS" or "timeout"
 *   capture X Y W H FILE    the rectangle as a binary PPM -> "captured"
 *   likeness A B TOLERANCE  the share of alike pixels of two PPMs of one size
 *                           -> "likeness SHARE"
 *   film X Y W H SECONDS DIR  a picture of the rectangle each time it changes,
 *                           named by ms since the mark -> "filmed COUNT"
 *   stop                    ends the started program's process group
 *                           (TERM, then KILL after 10 s), and KILLs whatever
 *                           it left running outside that group -> "stopped"
 * Every process a started program starts stays below this one (it is their
 * subreaper), so the program's whole tree is this process's descendants,
 * however they detach.
 * Usage: screenwatch (on a running X display) */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <dirent.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kPollMicroseconds = 4000, kMaxFields = 64, kMaxEnv = 256 };

static Display *display;
static Window root;
static int useShm;
static XImage *shmImage;
static XShmSegmentInfo shmInfo;
static double mark;
static pid_t child = -1;
static char *childEnv[kMaxEnv + 1];
static int childEnvCount;
static char childCwd[4096] = ".";
static char childOutput[4096];

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static void Reply(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Reply(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  putchar('\n');
  fflush(stdout);
}

/* A picture: RGB bytes, row after row. */
typedef struct {
  int width, height;
  unsigned char *rgb;
} Picture;

static void FreePicture(Picture *p) {
  free(p->rgb);
  p->rgb = NULL;
}

static void DropShmImage(void) {
  if (!shmImage) return;
  XShmDetach(display, &shmInfo);
  XDestroyImage(shmImage);
  shmdt(shmInfo.shmaddr);
  shmImage = NULL;
}

static XImage *ShmImage(int w, int h) {
  if (shmImage && shmImage->width == w && shmImage->height == h) return shmImage;
  DropShmImage();
  int screen = DefaultScreen(display);
  XImage *image = XShmCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen),
                                  ZPixmap, NULL, &shmInfo, (unsigned)w, (unsigned)h);
  if (!image) return NULL;
  shmInfo.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)h, IPC_CREAT | 0600);
  if (shmInfo.shmid < 0) {
    XDestroyImage(image);
    return NULL;
  }
  shmInfo.shmaddr = image->data = shmat(shmInfo.shmid, NULL, 0);
  shmInfo.readOnly = False;
  XShmAttach(display, &shmInfo);
  XSync(display, False);
  shmctl(shmInfo.shmid, IPC_RMID, NULL); /* gone once both sides detach */
  shmImage = image;
  return image;
}

/* The screen's rectangle now; the rectangle must lie on the screen. */
static int Grab(int x, int y, int w, int h, Picture *out) {
  XImage *image = NULL;
  int owned = 0;
  if (useShm && (image = ShmImage(w, h)) && !XShmGetImage(display, root, image, x, y, AllPlanes)) image = NULL;
  if (!image) {
    image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    owned = 1;
  }
  if (!image) return 0;
  if (!out->rgb || out->width != w || out->height != h) {
    free(out->rgb);
    out->rgb = malloc((size_t)w * (size_t)h * 3);
    out->width = w;
    out->height = h;
  }
  unsigned char *p = out->rgb;
  int fast = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
             image->blue_mask == 0xff && image->byte_order == LSBFirst;
  for (int row = 0; row < h; row++) {
    const uint32_t *line = (const uint32_t *)(image->data + (size_t)row * (size_t)image->bytes_per_line);
    for (int col = 0; col < w; col++) {
      unsigned long v = fast ? line[col] : XGetPixel(image, col, row);
      *p++ = (unsigned char)(v >> 16);
      *p++ = (unsigned char)(v >> 8);
      *p++ = (unsigned char)v;
    }
  }
  if (owned) XDestroyImage(image);
  return 1;
}

static int WritePpm(const char *file, const Picture *p) {
  FILE *f = fopen(file, "wb");
  if (!f) return 0;
  fprintf(f, "P6\n%d %d\n255\n", p->width, p->height);
  size_t n = (size_t)p->width * (size_t)p->height * 3;
  int ok = fwrite(p->rgb, 1, n, f) == n;
  return fclose(f) == 0 && ok;
}

static int ReadPpm(const char *file, Picture *p) {
  FILE *f = fopen(file, "rb");
  if (!f) return 0;
  int w = 0, h = 0, max = 0;
  int ok = fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && w > 0 && h > 0 && max == 255 && fgetc(f) != EOF;
  if (ok) {
    size_t n = (size_t)w * (size_t)h * 3;
    p->rgb = malloc(n);
    p->width = w;
    p->height = h;
    ok = p->rgb && fread(p->rgb, 1, n, f) == n;
  }
  fclose(f);
  return ok;
}

/* The share of pixels within `tolerance` of the reference on every channel. */
static double Likeness(const Picture *a, const Picture *b, int tolerance) {
  size_t n = (size_t)a->width * (size_t)a->height;
  size_t alike = 0;
  for (size_t i = 0; i < n; i++) {
    const unsigned char *p = a->rgb + 3 * i;
    const unsigned char *q = b->rgb + 3 * i;
    alike += abs(p[0] - q[0]) <= tolerance && abs(p[1] - q[1]) <= tolerance && abs(p[2] - q[2]) <= tolerance;
  }
  return (double)alike / (double)n;
}

/* Kills every process below this one: what a program left running after its
 * group ended (one that made a session or group of its own). Returns how many
 * it found. */
static int KillDescendants(void) {
  enum { kMaxProcs = 65536 };
  static pid_t pids[kMaxProcs], parents[kMaxProcs];
  int count = 0;
  DIR *proc = opendir("/proc");
  if (!proc) return 0;
  for (struct dirent *e; (e = readdir(proc)) && count < kMaxProcs;) {
    char path[300], stat[512];
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    FILE *f = fopen(path, "r");
    if (!f) continue;
    size_t n = fread(stat, 1, sizeof stat - 1, f);
    fclose(f);
    stat[n] = '\0';
    char *close = strrchr(stat, ')');
    int ppid;
    if (!close || sscanf(close + 1, " %*c %d", &ppid) != 1) continue;
    pids[count] = atoi(e->d_name);
    parents[count++] = ppid;
  }
  closedir(proc);
  /* Marks descendants of ours, level by level. */
  static char below[kMaxProcs];
  memset(below, 0, sizeof below);
  int found = 0;
  for (int grew = 1; grew;) {
    grew = 0;
    for (int i = 0; i < count; i++) {
      if (below[i]) continue;
      int mine = parents[i] == getpid();
      for (int j = 0; j < count && !mine; j++) mine = below[j] && pids[j] == parents[i];
      if (mine) below[i] = grew = 1;
    }
  }
  for (int i = 0; i < count; i++)
    if (below[i]) {
      kill(pids[i], SIGKILL);
      found++;
    }
  return found;
}

static void ReapAll(void) {
  while (waitpid(-1, NULL, WNOHANG) > 0) {
  }
}

static void Stop(void) {
  if (child <= 0) return;
  kill(-child, SIGTERM);
  double deadline = Now() + 10;
  while (waitpid(child, NULL, WNOHANG) == 0) {
    if (Now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, NULL, 0);
      break;
    }
    usleep(10000);
  }
  kill(-child, SIGKILL); /* what it left behind in its group */
  /* and outside it: a browser's helpers may have made groups of their own */
  for (double end = Now() + 10; KillDescendants() > 0 && Now() < end;) {
    usleep(10000);
    ReapAll();
  }
  ReapAll();
  child = -1;
}

static void Start(char **fields, int count) {
  Stop();
  char *argv[kMaxFields + 1];
  for (int i = 2; i < count; i++) argv[i - 2] = fields[i];
  argv[count - 2] = NULL;
  fflush(NULL);
  mark = Now();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(childCwd) != 0) _exit(126);
    if (childOutput[0]) {
      FILE *out = fopen(childOutput, "a");
      if (!out) _exit(126);
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    execve(fields[1], argv, childEnv);
    _exit(127);
  }
  if (pid < 0) {
    Reply("error fork: %s", strerror(errno));
    return;
  }
  setpgid(pid, pid);
  child = pid;
  Reply("started %d %.6f", (int)pid, mark);
}

static void Click(int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
  mark = Now();
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  Reply("clicked %.6f", mark);
}

/* Waits until the rectangle is like REF (until = 1) or no longer is (0). */
static void Wait(char **f, int until) {
  int x = atoi(f[1]), y = atoi(f[2]), w = atoi(f[3]), h = atoi(f[4]);
  Picture ref = {0}, now = {0};
  if (!ReadPpm(f[5], &ref) || ref.width != w || ref.height != h) {
    Reply("error reference %s does not fit %dx%d", f[5], w, h);
    FreePicture(&ref);
    return;
  }
  double fraction = until ? atof(f[6]) : 1.0 - atof(f[6]);
  int tolerance = atoi(f[7]);
  double deadline = Now() + atof(f[8]);
  for (;;) {
    double at = Now();
    if (Grab(x, y, w, h, &now) && (Likeness(&now, &ref, tolerance) >= fraction) == until) {
      /* The pixels were there when the grab was asked for, at the latest. */
      Reply("%s %.1f", until ? "matched" : "changed", (at - mark) * 1000);
      break;
    }
    if (at > deadline) {
      Reply("timeout");
      break;
    }
    usleep(kPollMicroseconds);
  }
  FreePicture(&ref);
  FreePicture(&now);
}

static void Capture(char **f) {
  Picture p = {0};
  if (Grab(atoi(f[1]), atoi(f[2]), atoi(f[3]), atoi(f[4]), &p) && WritePpm(f[5], &p))
    Reply("captured");
  else
    Reply("error capture");
  FreePicture(&p);
}

static void Film(char **f) {
  int x = atoi(f[1]), y = atoi(f[2]), w = atoi(f[3]), h = atoi(f[4]);
  double end = Now() + atof(f[5]);
  Picture last = {0}, now = {0};
  int count = 0;
  while (Now() < end) {
    double at = Now();
    if (Grab(x, y, w, h, &now) && (!last.rgb || memcmp(now.rgb, last.rgb, (size_t)w * (size_t)h * 3) != 0)) {
      char file[4200];
      snprintf(file, sizeof file, "%s/%08.1f.ppm", f[6], (at - mark) * 1000);
      WritePpm(file, &now);
      count++;
      Picture t = last;
      last = now;
      now = t;
    }
    usleep(kPollMicroseconds);
  }
  FreePicture(&last);
  FreePicture(&now);
  Reply("filmed %d", count);
}

static void CompareFiles(char **f) {
  Picture a = {0}, b = {0};
  if (ReadPpm(f[1], &a) && ReadPpm(f[2], &b) && a.width == b.width && a.height == b.height)
    Reply("likeness %.5f", Likeness(&a, &b, atoi(f[3])));
  else
    Reply("error likeness: unreadable or of different sizes");
  FreePicture(&a);
  FreePicture(&b);
}

int main(void) {
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screenwatch: cannot open the display\n");
    return 1;
  }
  root = DefaultRootWindow(display);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  int major, minor;
  Bool pixmaps;
  useShm = XShmQueryVersion(display, &major, &minor, &pixmaps);
  int event, error;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    fprintf(stderr, "screenwatch: the X server has no XTest\n");
    return 1;
  }
  char *line = NULL;
  size_t size = 0;
  ssize_t length;
  while ((length = getline(&line, &size, stdin)) > 0) {
    if (line[length - 1] == '\n') line[length - 1] = '\0';
    char *fields[kMaxFields];
    int count = 0;
    for (char *save = NULL, *field = strtok_r(line, "\t", &save); field && count < kMaxFields;
         field = strtok_r(NULL, "\t", &save))
      fields[count++] = field;
    if (count == 0) continue;
    const char *command = fields[0];
    if (!strcmp(command, "env") && count == 2 && childEnvCount < kMaxEnv) {
      childEnv[childEnvCount++] = strdup(fields[1]);
      childEnv[childEnvCount] = NULL;
      Reply("ok");
    } else if (!strcmp(command, "clearenv") && count == 1) {
      while (childEnvCount > 0) free(childEnv[--childEnvCount]);
      childEnv[0] = NULL;
      Reply("ok");
    } else if (!strcmp(command, "output") && count <= 2) {
      snprintf(childOutput, sizeof childOutput, "%s", count == 2 ? fields[1] : "");
      Reply("ok");
    } else if (!strcmp(command, "cwd") && count == 2) {
      snprintf(childCwd, sizeof childCwd, "%s", fields[1]);
      Reply("ok");
    } else if (!strcmp(command, "start") && count >= 3) {
      Start(fields, count);
    } else if (!strcmp(command, "click") && count == 3) {
      Click(atoi(fields[1]), atoi(fields[2]));
    } else if (!strcmp(command, "wait") && count == 9) {
      Wait(fields, 1);
    } else if (!strcmp(command, "waitchange") && count == 9) {
      Wait(fields, 0);
    } else if (!strcmp(command, "capture") && count == 6) {
      Capture(fields);
    } else if (!strcmp(command, "film") && count == 7) {
      Film(fields);
    } else if (!strcmp(command, "likeness") && count == 4) {
      CompareFiles(fields);
    } else if (!strcmp(command, "stop")) {
      Stop();
      Reply("stopped");
    } else {
      Reply("error unknown command %s", command);
    }
  }
  Stop();
  DropShmImage();
  XCloseDisplay(display);
  return 0;
}
