// Labels measured as the browser draws them, and cut short where they do
// not fit: at their end, or, beside labels that start alike, at their start,
// keeping the part that tells them apart.

const LABEL_MAX = 360;   // a mark's label, at most
const PARTED_LEAST = 3;  // a label cut at its start leaves out at least this many letters

// Text widths as the browser draws them in the plot's font, so that a
// label is shown whole where it fits and cut only where it does not.
const measure = (() => {
  const context = document.createElement('canvas').getContext('2d');
  const family = getComputedStyle(document.body).fontFamily;
  const widths = new Map();
  return (text, weight, size = 10) => {
    const key = weight + '|' + size + '|' + text;
    let width = widths.get(key);
    if (width === undefined) {
      context.font = weight + ' ' + size + 'px ' + family;
      width = context.measureText(text).width;
      widths.set(key, width);
    }
    return width;
  };
})();
// The text whole when it fits in room px, else its longest start that fits
// with an ellipsis, or '' when fewer than minChars letters would show.
function fitText(text, room, weight, minChars) {
  if (measure(text, weight) <= room) return text;
  let lo = 0;
  let hi = text.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (measure(text.slice(0, mid) + '\u2026', weight) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo < minChars ? '' : text.slice(0, lo) + '\u2026';
}

// How many letters two texts start with alike.
function commonLength(a, b) {
  let c = 0;
  while (c < a.length && c < b.length && a[c] === b[c]) c++;
  return c;
}
// Where the word that holds the letter at `at` starts: of words between
// spaces, or (nameWordStart) of words as names part into them
// ("PhysMadeNonPhysical" into "Phys", "Made", "Non", "Physical").
const wordStart = (text, at) => (at > 0 ? text.lastIndexOf(' ', at - 1) + 1 : 0);
function nameWordStart(text, at) {
  let start = 0;
  for (const word of nameWords(text)) {
    if (start + word.length > at) break;
    start += word.length;
  }
  return start;
}

// Where each label parts from its neighbours, the nearest labels before
// and after it on the same side of its row whose text differs: the start of
// the word in which it first differs from either, or 0 where that would
// leave out too little or where the text is all the start of another.
// wants: {key, text} per mark in drawing order, or null for one without a
// label.
function partingStarts(wants) {
  const starts = wants.map(() => 0);
  const runs = new Map();  // key -> [{text, at}]: its labels, those alike in a row as one
  wants.forEach((want, j) => {
    if (!want) return;
    if (!runs.has(want.key)) runs.set(want.key, []);
    const list = runs.get(want.key);
    const last = list[list.length - 1];
    if (last && last.text === want.text)
      last.at.push(j);
    else
      list.push({text: want.text, at: [j]});
  });
  for (const list of runs.values()) {
    list.forEach((run, k) => {
      let shared = 0;
      for (const other of [list[k - 1], list[k + 1]])
        if (other) shared = Math.max(shared, commonLength(run.text, other.text));
      // Parting at a space or dot, it parts at the word after it.
      let at = shared;
      while (at < run.text.length && /[._\- ]/.test(run.text[at])) at++;
      const start = nameWordStart(run.text, at);
      if (start >= PARTED_LEAST && start < run.text.length)
        for (const j of run.at) starts[j] = start;
    });
  }
  return starts;
}
// A label in room px: whole where it fits, else from where it parts from
// its neighbours (cut at its end too where need be), never only the start
// it shares with them; '' where not even a few letters fit.
function shortLabel(text, start, room) {
  if (start === 0) return fitText(text, room, 'normal', 3);
  if (measure(text, 'normal') <= room) return text;
  return fitText('\u2026' + text.slice(start), room, 'normal', 4);
}

// Labels of one drawing: those on one side of a row do not overlap, and
// each stops short of the next mark it would run into. xs, tops and bots
// are the x and vertical extent of the drawing's marks in order, wants
// their labels ({lane, side, text, count} or null, from labelOf); at is the
// mark being drawn.
class LabelPacker {
  constructor(xs, tops, bots, wants) {
    this.xs = xs;
    this.tops = tops;
    this.bots = bots;
    this.wants = wants.map((w) => w && {key: model.laneIndex.get(w.lane) + w.side, text: w.text, count: w.count});
    this.starts = partingStarts(this.wants);
    this.at = 0;
    this.ends = new Map();  // row and side -> where its last label ended
  }
  // The label of the mark at `at`, at x with its baseline at y, cut short
  // before the next mark in its way, its count kept; none when there is no
  // room for a few letters.
  label(x, y) {
    const want = this.wants[this.at];
    if (!want || (this.ends.get(want.key) || -Infinity) > x) return '';
    const top = y - 10;
    const bottom = y + 3;
    let room = LABEL_MAX;
    for (let j = this.at + 1; j < this.xs.length && j < this.at + 80; j++) {
      const dx = this.xs[j] - x;
      if (dx >= room) break;
      if (dx > 1 && this.tops[j] < bottom && this.bots[j] > top) {
        room = dx - 3;
        break;
      }
    }
    const text = shortLabel(want.text, this.starts[this.at], room - 2 - measure(want.count, 'normal'));
    if (!text) return '';
    const shown = text + want.count;
    this.ends.set(want.key, x + measure(shown, 'normal') + 4);
    return labelSvg(x, y, shown);
  }
}
