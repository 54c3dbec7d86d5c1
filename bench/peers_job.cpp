// The peers' job side by side in one run: 16 generated photographs (4 of them portraits) and a
// 60-second song made into a 1920 x 1080 MPEG-2 program stream (DVD PAL) by
//   1. our album road (bench_album_road --road: library, import, staging, then rendering and
//      encoding; the figures are those of rendering and encoding, as the import is a cost per
//      photograph, not per frame);
//   2. our converter alone encoding the very same frames (bench_album_road --alone-album): the
//      limit the road can reach;
//   3. the ffmpeg tool making a slideshow of the same photographs and song, as many frames long,
//      at its own settings: each photograph fitted into 3840 x 2160, slowly zoomed (zoompan) to
//      1920 x 1080, one-second cross-fades between them (xfade), MPEG-2 at 8 Mb/s with MP2 sound;
// PhotoFilmStrip, the third peer, is not run: its Debian package (4.0.0) renders nothing on
// Debian 12 (its MPEG-2 renderer stalls, its MP4 one finds no H.264 encoder); docs/benchmarks.md
// keeps the figures measured before.
// The cases run in rounds, one after the other (default 3; `bench_peers_job N` runs N), because a
// shared machine's speed drifts from minute to minute; every round's ratios compare runs made one
// after the other and their medians are the verdicts. For each case: frames per second (wall
// clock), CPU per frame (all threads of all its processes) and peak resident memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kPhotos = 16;
constexpr int kSongSeconds = 60;
constexpr double kFps = 25;

struct Figures {
  long long frames = 0;
  double seconds = 0;
  double cpuSeconds = 0;
  long rssMb = 0;
  bool ok() const { return frames > 0 && seconds > 0; }
  double fps() const { return ok() ? frames / seconds : 0; }
  double cpuMsPerFrame() const { return ok() ? 1000 * cpuSeconds / frames : 0; }
};

// One of our benchmark's child modes: it prints "frames seconds rss cpu".
Figures ourCase(const QStringList& args) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationDirPath() + "/bench_album_road", args);
  Figures f;
  if (!child.waitForFinished(-1) || child.exitCode() != 0) {
    std::fprintf(stderr, "bench_album_road %s failed\n", qPrintable(args.join(' ')));
    return f;
  }
  std::sscanf(child.readAllStandardOutput().constData(), "%lld %lf %ld %lf", &f.frames, &f.seconds,
              &f.rssMb, &f.cpuSeconds);
  return f;
}

// Runs a program to its end, quietly; the wall time, the CPU time of the program and everything
// it waited for, and the largest resident set among them.
bool runTool(const QString& program, const QStringList& args, Figures& f) {
  std::vector<std::string> words{program.toStdString()};
  for (const QString& a : args) words.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  f.rssMb = usage.ru_maxrss / 1024;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList photoFiles(const QString& data) {
  QDir dir(data + "/photos");
  QStringList files;
  for (const QString& f : dir.entryList({"*.jpg"}, QDir::Files, QDir::Name))
    files << dir.filePath(f);
  return files;
}

// The ffmpeg slideshow of `frames` frames: every photograph shown for the same time, the
// cross-fades overlapping by a second.
Figures ffmpegSlideshow(const QString& data, long long frames) {
  const QStringList photos = photoFiles(data);
  const int n = int(photos.size());
  const double fade = 1.0;
  const double shown = (frames / kFps + (n - 1) * fade) / n;
  const int zoomFrames = int(std::lround(shown * kFps));
  QStringList args{"-nostdin", "-y", "-loglevel", "error"};
  for (const QString& p : photos) args << "-i" << p;
  args << "-i" << data + "/song.mp3";
  QStringList graph;
  for (int k = 0; k < n; ++k)
    graph << QStringLiteral(
                 "[%1:v]scale=3840:2160:force_original_aspect_ratio=decrease,"
                 "pad=3840:2160:(ow-iw)/2:(oh-ih)/2,setsar=1,"
                 "zoompan=z='min(zoom+0.0008,1.3)':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':"
                 "d=%2:s=1920x1080:fps=25,format=yuv420p[v%1]")
                 .arg(k)
                 .arg(zoomFrames);
  QString last = "v0";
  for (int k = 1; k < n; ++k) {
    const QString out = QStringLiteral("x%1").arg(k);
    graph << QStringLiteral("[%1][v%2]xfade=transition=fade:duration=%3:offset=%4[%5]")
                 .arg(last)
                 .arg(k)
                 .arg(fade)
                 .arg(k * (shown - fade), 0, 'f', 3)
                 .arg(out);
    last = out;
  }
  args << "-filter_complex" << graph.join(';') << "-map"
       << "[" + last + "]"
       << "-map" << QStringLiteral("%1:a").arg(n) << "-frames:v" << QString::number(frames)
       << "-c:v"
       << "mpeg2video"
       << "-b:v"
       << "8M"
       << "-maxrate"
       << "9M"
       << "-bufsize"
       << "1835k"
       << "-c:a"
       << "mp2"
       << "-b:a"
       << "224k"
       << "-f"
       << "mpeg" << data + "/ffmpeg_slideshow.mpg";
  Figures f;
  if (!runTool("ffmpeg", args, f)) {
    std::fprintf(stderr, "the ffmpeg slideshow failed\n");
    return {};
  }
  f.frames = frames;
  QFile::remove(data + "/ffmpeg_slideshow.mpg");
  return f;
}

// The middle value; of an even count, the mean of the two in the middle.
double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t half = v.size() / 2;
  return v.size() % 2 == 1 ? v[half] : (v[half - 1] + v[half]) / 2;
}

// The median over the rounds of one figure of a case.
double medianOf(const std::vector<Figures>& runs, double (Figures::*figure)() const) {
  std::vector<double> v;
  for (const Figures& f : runs)
    if (f.ok()) v.push_back((f.*figure)());
  return median(v);
}

// The median over the rounds of a / b of one figure, rounds where either failed left out.
double medianRatio(const std::vector<Figures>& a, const std::vector<Figures>& b,
                   double (Figures::*figure)() const) {
  std::vector<double> v;
  for (size_t r = 0; r < a.size() && r < b.size(); ++r)
    if (a[r].ok() && b[r].ok() && (b[r].*figure)() > 0)
      v.push_back((a[r].*figure)() / (b[r].*figure)());
  return median(v);
}

long highestRss(const std::vector<Figures>& runs) {
  long most = 0;
  for (const Figures& f : runs) most = std::max(most, f.rssMb);
  return most;
}

void printCase(const char* name, const Figures& f) {
  if (!f.ok()) {
    std::printf("  %-26s failed\n", name);
    return;
  }
  std::printf("  %-26s %6.1f fps, %5.1f ms CPU/frame, %4ld MB peak (%lld frames)\n", name, f.fps(),
              f.cpuMsPerFrame(), f.rssMb, f.frames);
}

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int rounds = args.size() >= 2 ? std::max(1, args[1].toInt()) : 3;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
    std::fprintf(stderr, "bench_peers_job: the ffmpeg tool is needed (Debian package ffmpeg)\n");
    return 1;
  }
  QTemporaryDir data;
  std::printf("preparing %d photographs (4 portraits) and a %d-second song...\n", kPhotos,
              kSongSeconds);
  Figures made;
  if (!runTool(QCoreApplication::applicationDirPath() + "/bench_album_road",
               {"--data", data.path(), QString::number(kPhotos)}, made)) {
    std::fprintf(stderr, "bench_peers_job: the photographs and the song could not be made\n");
    return 1;
  }
  std::vector<Figures> roads, alones, slideshows;
  for (int r = 1; r <= rounds; ++r) {
    roads.push_back(ourCase({"--road", data.path(), QString::number(kPhotos), "photos", "DVD"}));
    alones.push_back(ourCase({"--alone-album", data.path(), QString::number(kPhotos)}));
    const long long frames = roads.back().frames > 0 ? roads.back().frames : 1600;
    slideshows.push_back(ffmpegSlideshow(data.path(), frames));
    std::printf("round %d:\n", r);
    printCase("Solvane album road", roads.back());
    printCase("converter alone (limit)", alones.back());
    printCase("ffmpeg zoompan + xfade", slideshows.back());
  }

  std::printf("Medians of %d rounds:\n", rounds);
  const auto line = [&](const char* name, const std::vector<Figures>& runs) {
    std::printf("  %-26s %6.1f fps, %5.1f ms CPU/frame, peak %ld MB\n", name,
                medianOf(runs, &Figures::fps), medianOf(runs, &Figures::cpuMsPerFrame),
                highestRss(runs));
  };
  line("Solvane album road", roads);
  line("converter alone (limit)", alones);
  line("ffmpeg zoompan + xfade", slideshows);

  const double cpuRatio = medianRatio(roads, slideshows, &Figures::cpuMsPerFrame);
  const double fpsRatio = medianRatio(roads, slideshows, &Figures::fps);
  const long rss = highestRss(roads);
  std::printf(
      "Road against its limit: %.2f of the converter alone's frames per second, %.2f "
      "of its CPU per frame (medians of the rounds)\n",
      medianRatio(roads, alones, &Figures::fps),
      medianRatio(alones, roads, &Figures::cpuMsPerFrame));
  std::printf("CPU per frame, road / ffmpeg slideshow: %.2f (target <= 0.65: %s)\n", cpuRatio,
              verdict(cpuRatio > 0 && cpuRatio <= 0.65));
  std::printf(
      "Frames per second, road / ffmpeg slideshow: %.2f (target >= 2 on a quiet machine: "
      "%s)\n",
      fpsRatio, verdict(fpsRatio >= 2));
  std::printf("Peak resident memory of the road: %ld MB (target < 400 MB: %s)\n", rss,
              verdict(rss > 0 && rss < 400));
  return 0;
}
