/*
 * Turns the command line's overlay options into project changes. Every karaoke file is checked
 * first. Each caption is then turned into the text-effect window's form and added through a
 * TextEffectEditor opened on the canvas size. Only after all of these pass are the karaoke rows
 * appended and the lyric type set. The editor is closed last, and only when captions were given.
 */
#include "render/overlay_options.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "effects/text_effect_editor.h"
#include "lyrics/colour_names.h"
#include "lyrics/lrc_karaoke.h"
#include "lyrics/lrc_reader.h"
#include "lyrics/lyric_styles.h"
#include "lyrics/lyric_words.h"
#include "model/error.h"
#include "model/project.h"
#include "overlay/overlay_panel.h"

namespace solvane {
namespace {

const QString kBar = QStringLiteral("|");

// "TIME|ENTRY|TEXT[|SIZE[|COLOUR[|FONT]]]" as the window's controls would hold it.
TextEffectForm captionForm(const QString& caption) {
  // The caption is split on every bar, so the caption text itself cannot hold one, and only 3 to 6
  // parts are accepted.
  const QStringList parts = caption.split(kBar);
  const QString where = QStringLiteral("--text \"%1\": ").arg(caption);
  if (parts.size() < 3 || parts.size() > 6)
    throw Error(where + QStringLiteral("write TIME|ENTRY|TEXT[|SIZE[|COLOUR[|FONT]]]"));

  // Compiled once. Both fields must be two digits from 00 to 59, so "5:07" and "60:00" are
  // refused.
  static const QRegularExpression time(QStringLiteral("^([0-5][0-9]):([0-5][0-9])$"));
  const QRegularExpressionMatch m = time.match(parts[0]);
  if (!m.hasMatch()) throw Error(where + QStringLiteral("the time is mm:ss, 00:00 to 59:59"));

  TextEffectForm form;
  // The entries are stored the way the window's controls hold them: the two digits followed by a
  // unit suffix.
  form.minuteEntry = m.captured(1) + QStringLiteral("  分");
  form.secondEntry = m.captured(2) + QStringLiteral("  秒");
  bool ok = false;
  // toInt sets ok to false for text that is not a number, such as "x" or an empty field.
  form.effectEntry = parts[1].toInt(&ok);
  if (!ok || form.effectEntry < 1 || form.effectEntry > 30)
    throw Error(where + QStringLiteral("the effect is a number from 1 to 30"));
  form.text = parts[2];
  // Missing trailing fields take defaults: size "10", colour "clWhite" and the default font name
  // below.
  form.fontSize = parts.value(3, QStringLiteral("10"));
  // The size must be one of the entries of styleFontSizes().
  if (!styleFontSizes().contains(form.fontSize))
    throw Error(where + QStringLiteral("the size is a number from 10 to 40"));
  form.colorName = parts.value(4, QStringLiteral("clWhite"));
  const std::optional<int> colour = colourValue(form.colorName);
  if (!colour)
    throw Error(
        where +
        QStringLiteral("unknown colour %1 (for example clWhite, clYellow)").arg(form.colorName));
  // The colour is stored both by name and as the decimal text of its value.
  form.colorValue = QString::number(*colour);
  form.fontName = parts.value(5, QStringLiteral("黑体"));
  return form;
}

// A KSC file, or an LRC file whose word times make karaoke lines; a plain LRC would give
// none.
void checkKaraokeFile(const QString& path) {
  // A missing path and a folder both fail isFile.
  if (!QFileInfo(path).isFile())
    throw Error(QStringLiteral("--karaoke %1: no such file").arg(path));
  // Only files ending in ".lrc", in any letter case, are read further; any other existing file is
  // accepted as it is.
  if (!path.endsWith(QLatin1String(".lrc"), Qt::CaseInsensitive)) return;
  LrcLyrics lrc;
  lrc.ReadLrcFile(path);
  // A plain LRC file, without word times, yields no karaoke lines and is refused.
  if (karaokeLinesFromLrc(lrc).empty())
    throw Error(QStringLiteral("--karaoke %1: the LRC file has no word times (<mm:ss.xx> before "
                               "each word); give a plain LRC file with --lyrics")
                    .arg(path));
}

}  // namespace

void applyOverlayOptions(Project& project, const OverlayOptions& options) {
  // Everything is checked first, so a refused option leaves the project as it was.
  for (const QString& path : options.karaoke) checkKaraokeFile(path);
  TextEffectEditor editor(project);
  // The editor works on the canvas size, the 1920 × 1080 picture the captions' motions are chosen
  // for.
  editor.open(kCanvasWidth, kCanvasHeight);
  for (const QString& caption : options.texts)
    if (const std::optional<QString> refused = editor.add(captionForm(caption)))
      throw Error(QStringLiteral("--text \"%1\": %2").arg(caption, *refused));

  for (const QString& path : options.karaoke)
    appendKaraokeRow(project.suiListView_ksc, QFileInfo(path).absoluteFilePath());
  if (options.lyricType) project.Edit1_shiyong_lrc_or_ksc = *options.lyricType;
  if (!options.texts.isEmpty()) editor.close(project);
}

}  // namespace solvane
