/*
 * Moves preview text labels across the picture. A table of seven motions, keyed by decoration
 * name, gives each motion a start position and a per-tick move. StepTextMotion reads a row's
 * decoration and fixed x and y on every call. It starts the label when the row's start time equals
 * the clock text and its state is "tingzhi", moves it while the state is "qidong", and sets it
 * back to "tingzhi" once the label has left the picture.
 */
#include "effects/text_motion.h"

#include <QPoint>

#include "model/columns.h"
#include "model/sentinels.h"

namespace solvane {
namespace {

// (x, y) are the row's fixed coordinates; s is the step.
using StartFn = QPoint (*)(const MotionField& f, const MovingLabel& l, int x, int y);
using MoveFn = void (*)(MovingLabel& l, int s, int x, int y);

struct Motion {
  QLatin1String name;
  StartFn start;
  MoveFn move;
  bool leavesThroughTopOrLeft;  // never passes the right or bottom edge
};

const Motion kMotions[] = {
    {motion::zuoshangxiangyouxia,
     [](const MotionField&, const MovingLabel& l, int, int) { return QPoint(-l.width, -l.height); },
     [](MovingLabel& l, int s, int, int) {
       // The label goes right by the step but always 2 down, so with step 3 it moves 3 right and 2
       // down per tick.
       l.left += s;
       l.top += 2;
     },  // 2 px down, not s
     false},
    {motion::congzuoxiangyou,
     [](const MotionField&, const MovingLabel& l, int, int y) { return QPoint(-l.width, y); },
     [](MovingLabel& l, int s, int, int y) {
       l.left += s;
       // The row's y is imposed on every tick, so only left changes.
       l.top = y;
     },
     false},
    {motion::congshangxiangxia,
     [](const MotionField&, const MovingLabel& l, int x, int) { return QPoint(x, -l.height); },
     [](MovingLabel& l, int s, int x, int) {
       l.left = x;
       l.top += s;
     },
     false},
    {motion::congyouxiangzuo,
     [](const MotionField& f, const MovingLabel&, int, int y) { return QPoint(f.width, y); },
     [](MovingLabel& l, int s, int, int y) {
       l.left -= s;
       l.top = y;
     },
     true},
    {motion::zuoxiadaoyoushang,
     [](const MotionField& f, const MovingLabel& l, int, int) {
       // Starts just left of the bottom-left corner. The label moves up and right by one step per
       // tick.
       return QPoint(-l.width, f.height);
     },
     [](MovingLabel& l, int s, int, int) {
       l.left += s;
       l.top -= s;
     },
     false},
    {motion::youshangdaozuoxia,
     [](const MotionField& f, const MovingLabel& l, int, int) {
       return QPoint(f.width, -l.height);
     },
     [](MovingLabel& l, int s, int, int) {
       l.left -= s;
       l.top += s;
     },
     false},
    {motion::youxiadaozuoshang,
     [](const MotionField& f, const MovingLabel&, int, int) { return QPoint(f.width, f.height); },
     [](MovingLabel& l, int s, int, int) {
       l.left -= s;
       l.top -= s;
     },
     true},
};

// Linear search; an unknown name gives null.
const Motion* findMotion(const QString& name) {
  for (const Motion& m : kMotions)
    if (name == m.name) return &m;
  return nullptr;
}

}  // namespace

void StepTextMotion(Table& effects, int row, const QString& clock, const MotionField& field,
                    MovingLabel& label) {
  const int x = effects.number(row, label_col::x);
  const int y = effects.number(row, label_col::y);
  const Motion* m = findMotion(effects.cell(row, label_col::decoration));

  // A start needs the clock text to equal the start time exactly. An unknown decoration still
  // makes the label visible and "qidong", and the check below sets it straight back to "tingzhi".
  if (effects.cell(row, label_col::start_time) == clock &&
      effects.cell(row, label_col::state) == word::tingzhi) {
    if (m) {
      const QPoint at = m->start(field, label, x, y);
      label.left = at.x();
      label.top = at.y();
    }
    label.visible = true;
    effects.setCell(row, label_col::state, word::qidong);
  }
  if (effects.cell(row, label_col::state) != word::qidong) return;
  if (!m) {
    effects.setCell(row, label_col::state, word::tingzhi);
    return;
  }

  // The first move happens on the same tick as the start, so the label is first seen one step from
  // its start position.
  m->move(label, field.step, x, y);

  // The right and bottom edges end every motion. Example for zuoxiadaoyoushang in a 720×576 area
  // with a label 100 wide: left = −100 + 3n passes 720 at n = 274, well after the label has gone
  // off the top.
  const bool pastRightOrBottom = label.left > field.width || label.top > field.height;
  const bool goneTopOrLeft =
      m->leavesThroughTopOrLeft && (label.left + label.width < 0 || label.top + label.height < 0);
  if (pastRightOrBottom || goneTopOrLeft) effects.setCell(row, label_col::state, word::tingzhi);
}

}  // namespace solvane
