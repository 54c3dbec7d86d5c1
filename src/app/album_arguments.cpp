/*
 * Turns the album command's arguments into AlbumOptions and supplies the usage text.
 * parseAlbumArguments reads the list once from left to right. Bare words, a lone "-" and
 * everything after "--" become photos. Names in flagOptions set a switch. Names in valueOptions
 * take a value, either from "--name=value" or from the next argument, and pass it to a setter that
 * checks it with oneOf or seedOf. Both tables are built on first use and shared by every later
 * call. After the loop, checkCombinations refuses missing or contradictory settings unless help
 * was asked for, and every refusal is an Error carrying a readable message.
 */
#include "app/album_arguments.h"

#include <functional>
#include <map>
#include <optional>

#include "effects/album_settings.h"
#include "model/error.h"

namespace solvane {
namespace {

using Setter = std::function<void(AlbumOptions&, const QString&)>;

// Accepts one of `choices` in any letter case and returns the spelling given in `choices`.
QString oneOf(const QString& option, const QString& value, const QStringList& choices) {
  // The match ignores case but returns the list's own spelling, so "ntsc" comes back as "NTSC" and
  // callers only compare against that spelling. A miss lists every choice joined by bars, for
  // example --tv: "SECAM" is not one of PAL|NTSC.
  for (const QString& choice : choices)
    if (value.compare(choice, Qt::CaseInsensitive) == 0) return choice;
  throw Error(QStringLiteral("%1: \"%2\" is not one of %3")
                  .arg(option, value, choices.join(QLatin1Char('|'))));
}

unsigned seedOf(const QString& value) {
  bool ok = false;
  // Text that is not a number leaves ok false. Anything above the 32-bit unsigned range is refused
  // before the cast, so 4294967296 is an error instead of wrapping to 0.
  const qulonglong seed = value.toULongLong(&ok);
  if (!ok || seed > 0xffffffffULL)
    throw Error(
        QStringLiteral("--seed: \"%1\" is not a whole number from 0 to 4294967295").arg(value));
  return static_cast<unsigned>(seed);
}

const std::map<QString, Setter>& valueOptions() {
  // The function-local static is built once, on the first call, and then shared. Keys are matched
  // exactly and with case, so "--Output" is unknown; "-o" and "--output" are two keys with the
  // same setter.
  static const std::map<QString, Setter> options = {
      {"-o", [](AlbumOptions& o, const QString& v) { o.output = v; }},
      {"--output", [](AlbumOptions& o, const QString& v) { o.output = v; }},
      {"--kind",
       [](AlbumOptions& o, const QString& v) {
         o.kind =
             *outputKindNamed(oneOf("--kind", v, {"DVD", "SVCD", "VCD", "AVI", "MP4", "XLTP"}));
       }},
      {"--format",
       [](AlbumOptions& o, const QString& v) {
         o.format = oneOf("--format", v, imageSequenceFormats());
       }},
      {"--tv",
       [](AlbumOptions& o, const QString& v) {
         // After oneOf only "PAL" or "NTSC" can arrive, so the else branch is exactly PAL.
         o.tv = oneOf("--tv", v, {"PAL", "NTSC"}) == "NTSC" ? TvStandard::Ntsc : TvStandard::Pal;
       }},
      {"--quality",
       [](AlbumOptions& o, const QString& v) {
         o.quality =
             oneOf("--quality", v, {"high", "normal"}) == "high" ? Quality::High : Quality::Normal;
       }},
      {"--length",
       [](AlbumOptions& o, const QString& v) {
         o.length = oneOf("--length", v, {"photos", "music"}) == "music" ? LengthRule::Music
                                                                         : LengthRule::Photos;
       }},
      {"--landscape-crop",
       [](AlbumOptions& o, const QString& v) {
         o.crops.landscape = oneOf("--landscape-crop", v, {"full", "template"}) == "full"
                                 ? CropSettings::Landscape::quanping
                                 : CropSettings::Landscape::moren;
       }},
      {"--portrait-crop",
       [](AlbumOptions& o, const QString& v) {
         o.crops.portrait = oneOf("--portrait-crop", v, {"zoom", "template"}) == "zoom"
                                ? CropSettings::Portrait::jubufangda
                                : CropSettings::Portrait::moren;
       }},
      {"--music", [](AlbumOptions& o, const QString& v) { o.music << v; }},
      {"--lyrics", [](AlbumOptions& o, const QString& v) { o.lyrics << v; }},
      {"--library", [](AlbumOptions& o, const QString& v) { o.library = v; }},
      {"--seed", [](AlbumOptions& o, const QString& v) { o.drawSeed = seedOf(v); }},
      {"--text", [](AlbumOptions& o, const QString& v) { o.overlay.texts << v; }},
      {"--karaoke", [](AlbumOptions& o, const QString& v) { o.overlay.karaoke << v; }},
      {"--lyric-type",
       [](AlbumOptions& o, const QString& v) {
         const QString type = oneOf("--lyric-type", v, {"lrc", "ksc", "both"});
         o.overlay.lyricType = type == "lrc"   ? LyricChoice::Lrc
                               : type == "ksc" ? LyricChoice::Ksc
                                               : LyricChoice::Both;
       }},
  };
  return options;
}

const std::map<QString, std::function<void(AlbumOptions&)>>& flagOptions() {
  // Flags never take a value. "--overwrite=yes" misses this table, is cut at '=' and then fails as
  // an unknown option, because "--overwrite" is not in valueOptions.
  static const std::map<QString, std::function<void(AlbumOptions&)>> flags = {
      {"--loop-music", [](AlbumOptions& o) { o.loops.music_loop = true; }},
      {"--loop-pictures", [](AlbumOptions& o) { o.loops.picture_loop = true; }},
      {"--overwrite", [](AlbumOptions& o) { o.overwrite = true; }},
      {"--help", [](AlbumOptions& o) { o.help = true; }},
      {"-h", [](AlbumOptions& o) { o.help = true; }},
  };
  return flags;
}

// Combinations that would be silently ignored are refused, so the album is what was asked.
void checkCombinations(const AlbumOptions& o, bool formatGiven) {
  // The checks run in this order, so with neither output nor photos the message is about the
  // output. The photo check comes last.
  if (o.output.isEmpty()) throw Error(QStringLiteral("no output given: use -o OUTPUT"));
  // formatGiven records whether --format was written at all, whatever its value, so even naming
  // the default format is refused for other kinds.
  if (formatGiven && o.kind != OutputKind::Pictures)
    throw Error(QStringLiteral("--format applies only to --kind XLTP (image sequences)"));
  if (o.length == LengthRule::Music && o.music.isEmpty())
    throw Error(QStringLiteral("--length music needs at least one --music file"));
  if (o.loops.music_loop && o.music.isEmpty())
    throw Error(QStringLiteral("--loop-music needs at least one --music file"));
  if (o.loops.picture_loop && o.length != LengthRule::Music)
    throw Error(QStringLiteral("--loop-pictures applies only with --length music"));
  if (o.photos.isEmpty()) throw Error(QStringLiteral("没有添加相片文件！"));
}

}  // namespace

AlbumOptions parseAlbumArguments(const QStringList& arguments) {
  AlbumOptions options;
  bool formatGiven = false;
  bool onlyPhotos = false;
  // Options and photos may be mixed in any order; photos keep their order of appearance.
  for (int i = 0; i < arguments.size(); ++i) {
    QString arg = arguments[i];
    // A lone "-" counts as a photo, not an option.
    if (onlyPhotos || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      options.photos << arg;
      continue;
    }
    // After "--" even words such as "--kind" are taken as photo names.
    if (arg == QLatin1String("--")) {
      onlyPhotos = true;
      continue;
    }
    // Flags are looked up before any '=' split, so only their exact spelling matches.
    if (auto flag = flagOptions().find(arg); flag != flagOptions().end()) {
      flag->second(options);
      continue;
    }
    std::optional<QString> value;
    // Only "--" options are split at '='; "-o=x" stays whole and is reported as unknown. An empty
    // value is kept: "--output=" sets an empty output, which checkCombinations then refuses.
    if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); arg.startsWith("--") && eq > 0) {
      value = arg.mid(eq + 1);
      arg = arg.left(eq);
    }
    auto option = valueOptions().find(arg);
    if (option == valueOptions().end())
      throw Error(QStringLiteral("unknown option %1 (see solvane-cli album --help)").arg(arg));
    if (!value) {
      // The next argument is taken as the value even when it starts with '-': "-o --kind" sets the
      // output to "--kind".
      if (i + 1 >= arguments.size()) throw Error(QStringLiteral("%1 needs a value").arg(arg));
      value = arguments[++i];
    }
    option->second(options, *value);
    // This line is reached only after the setter accepted the value, so a rejected --format has
    // already thrown.
    formatGiven = formatGiven || arg == QLatin1String("--format");
  }
  // Help skips only the combination checks. Unknown options and bad values still throw during the
  // loop.
  if (!options.help) checkCombinations(options, formatGiven);
  return options;
}

// parseAlbumArguments only sets the help flag; this text is what the caller shows for it.
QString albumUsage() {
  return QStringLiteral(
      "Usage: solvane-cli album -o OUTPUT [options] PHOTO...\n"
      "\n"
      "Makes a photo album from the photographs, songs and lyrics given, with templates drawn\n"
      "from the template library installed beside solvane-cli. Works in its own temporary\n"
      "folder, so it can run while the desktop program is open.\n"
      "\n"
      "PHOTO...               JPEG photographs in album order; a folder stands for its JPEG\n"
      "                       files in name order.\n"
      "-o, --output OUTPUT    The album file. The ending (.mpg, .avi, .mp4) is added unless "
      "OUTPUT\n"
      "                       already has it. For --kind XLTP: a new folder that receives the\n"
      "                       numbered pictures 01.JPG, 02.JPG, ...\n"
      "--kind KIND            DVD (default), SVCD or VCD: MPEG album (.mpg); AVI: AVI album;\n"
      "                       MP4: H.264 and AAC album for phones, computers, TVs and the web\n"
      "                       (.mp4); XLTP: numbered picture sequence.\n"
      "--format FORMAT        Picture format of an XLTP sequence: JPG (default), BMP, TGA, PCX.\n"
      "--tv SYSTEM            PAL (default) or NTSC, for the MPEG kinds (AVI and MP4 always\n"
      "                       run at 25 frames per second).\n"
      "--quality QUALITY      high (default): 1920x1080 (VCD: 1280x720); normal: 1280x720.\n"
      "--length RULE          photos (default): the album lasts as long as its templates plus\n"
      "                       a 4-second closing; the music is cut there.\n"
      "                       music: the album lasts as long as the songs together.\n"
      "--loop-music           With --length photos: repeat the songs until they cover the\n"
      "                       pictures.\n"
      "--loop-pictures        With --length music: when every template has played, start\n"
      "                       again from the first (otherwise the last picture stays).\n"
      "--landscape-crop HOW   full (default): landscape photographs fill the screen width;\n"
      "                       template: the whole photograph as the template shows it.\n"
      "                       Matters only for templates without a fixed picture size.\n"
      "--portrait-crop HOW    zoom (default): portrait photographs are enlarged to a detail;\n"
      "                       template: the whole photograph as the template shows it.\n"
      "--music FILE           An MP3 song; repeat for more songs, played in the order given.\n"
      "--lyrics FILE          An LRC lyric file; repeat for more. The n-th lyric file belongs\n"
      "                       to the n-th song.\n"
      "--karaoke FILE         A KSC karaoke file, or a word-timed LRC file (<mm:ss.xx> before\n"
      "                       each word) whose word times fill the karaoke lines; repeat for\n"
      "                       more. The n-th karaoke file belongs to the n-th song.\n"
      "--lyric-type TYPE      both (default), lrc or ksc: which lyrics to draw when there are\n"
      "                       LRC and karaoke files.\n"
      "--text \"TIME|EFFECT|TEXT[|SIZE[|COLOUR[|FONT]]]\"\n"
      "                       A caption entering at TIME (mm:ss of the album) with EFFECT 1-30\n"
      "                       of the text-effect window (1 diagonal, 2 left to right, 3 top to\n"
      "                       bottom, 4 right to left, ...; docs/captions-and-overlay.md);\n"
      "                       SIZE 10-40 (10), COLOUR a name like clYellow (clWhite), FONT "
      "(黑体).\n"
      "--seed N               Draw the templates with seed N (0 to 4294967295): the same\n"
      "                       photographs and seed give the same album again. Without it the\n"
      "                       seed comes from the clock and the progress output names it.\n"
      "--overwrite            Replace an existing album file (never an existing XLTP folder).\n"
      "--library DIR          Folder holding the installed template library (its smxcwjj\n"
      "                       folder); default: the folder of solvane-cli.\n"
      "-h, --help             This text.\n"
      "\n"
      "A progress bar shows frames done, frames per second and the time left. Ctrl-C stops\n"
      "the album; nothing of it is left behind. The exit status is 0 only when the album was\n"
      "written.\n");
}

}  // namespace solvane
