// Drawing one mark, timer or expectation as SVG text, and the lanes'
// names. Each draw function appends to out; labels go through the drawing's
// LabelPacker.

const EDGE = 40;        // drawn beyond the visible range
const BUCKET = 3;       // density: px per bucket
const LABEL_MAX = 360;  // a mark's label, at most

function laneY(id) {
  return model.laneBoxes[model.laneIndex.get(id)].y + LIFE_Y;
}

function messageText(e) {
  const prefix = label(e.from_id) + ' -> ' + label(e.to_id) + ': ';
  return e.text.startsWith(prefix) ? e.text.slice(prefix.length) : e.name;
}
function markText(e) {
  switch (e.kind) {
    case 'link_created':
      return '+' + e.name;
    case 'link_destroyed':
      return '\u2212' + e.name;
    case 'property':
      return e.removed ? e.name + ' removed' : e.name + ' = ' + valueText(e.data);
    case 'metaproperty':
      return (e.attached ? '+' : '\u2212') + e.name;
    case 'door':
      return 'door ' + e.name;
    case 'sound':
      return 'sound ' + e.name;
    case 'sounds_stopped':
      return 'sounds stopped';
    case 'camera':
      return 'camera ' + e.name;
    case 'flash':
      return 'flash';
    case 'particles':
      return 'particles ' + e.name;
    case 'step':
      return e.name;
    case 'debug':
      return e.name;
    case 'problem':
      return 'problem';
    default:
      return e.name;
  }
}
function valueText(v) {
  if (v === null || v === undefined) return '';
  if (typeof v === 'string') return '"' + v + '"';
  if (Array.isArray(v)) return '(' + v.join(', ') + ')';
  return String(v);
}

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

// Labels of one drawing: those on one side of a lane do not overlap, and
// each stops short of the next mark it would run into. xs, tops and bots
// are the x and vertical extent of the drawing's marks in order; at is the
// mark being drawn.
class LabelPacker {
  constructor(xs, tops, bots) {
    this.xs = xs;
    this.tops = tops;
    this.bots = bots;
    this.at = 0;
    this.ends = new Map();  // lane and side -> where its last label ended
  }
  // A label at x with its baseline at y, cut short before the next mark in
  // its way; none when there is no room for a few letters.
  label(lane, side, x, y, text) {
    if ((this.ends.get(lane + side) || -Infinity) > x) return '';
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
    const shown = fitText(text, room - 2, 'normal', 3);
    if (!shown) return '';
    this.ends.set(lane + side, x + measure(shown, 'normal') + 4);
    return labelSvg(x, y, shown);
  }
}
// How high and low a mark reaches, for the labels that might run into it.
function extentOf(m) {
  if (m.bundle) {
    const y = laneY(m.lanes[0]);
    return [y - 8, y + 8];
  }
  const e = m.e;
  if (e.kind === 'timer_scheduled' || (e.kind === 'timer_cancelled' && !m.orphan)) return [Infinity, -Infinity];
  if (e.kind === 'message' || e.kind === 'link_created' || e.kind === 'link_destroyed') {
    const a = laneY(e.from_id);
    const b = laneY(e.to_id);
    return a === b ? [a - 14, a + 6] : [Math.min(a, b) - 1, Math.max(a, b) + 1];
  }
  const y = laneY(m.lanes[0]);
  return [y - 8, y + 8];
}
function labelSvg(x, y, text, anchorEnd) {
  return '<text class="mark-label" x="' + num(x) + '" y="' + num(y) + '"' + (anchorEnd ? ' text-anchor="end"' : '') +
      '>' + esc(text) + '</text>';
}

function drawMessage(m, x, out, labels) {
  const e = m.e;
  const engine = e.from_id === 0;
  const yT = laneY(e.to_id);
  const cls = 'm-msg' + (engine ? ' engine' : '');
  let s = '<g class="' + cls + '" data-i="' + m.i + '">';
  const text = messageText(e);
  if (e.from_id === e.to_id) {
    const d = 'M' + num(x) + ',' + num(yT) + ' c 10,-14 22,-2 6,2';
    s += '<path class="loop" d="' + d + '"/><path class="hit" d="' + d + '"/>';
    s += labels.label(e.to_id, 'a', x + 12, yT - 6, text);
  } else {
    const yF = laneY(e.from_id);
    const down = yT > yF;
    const tip = yT - (down ? 1 : -1);
    const base = tip - (down ? 7 : -7);
    s += '<line class="shaft" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(base) + '"/>' +
        '<path class="head" d="M' + num(x - 4) + ',' + num(base) + ' L' + num(x) + ',' + num(tip) + ' L' + num(x + 4) +
        ',' + num(base) + ' Z"/>' +
        '<line class="hit" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(yT) + '"/>';
    const side = down ? 'a' : 'b';
    s += labels.label(e.to_id, side, x + 4, down ? yT - 5 : yT + 13, text);
  }
  out.push(s + '</g>');
}

function drawPointMark(m, x, out, labels) {
  const e = m.e;
  const lane = m.lanes[0];
  const y = laneY(lane);
  let s;
  let cls;
  switch (e.kind) {
    case 'link_created':
    case 'link_destroyed': {
      const made = e.kind === 'link_created';
      const yF = laneY(e.from_id);
      const yT = laneY(e.to_id);
      s = '<g class="m-link ' + (made ? 'made' : 'gone') + '" data-i="' + m.i + '">';
      if (yF !== yT)
        s += '<line class="tie" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(yT) + '"/>';
      s += '<circle cx="' + num(x) + '" cy="' + num(yF) + '" r="4"/>';
      if (yF !== yT) s += '<circle cx="' + num(x) + '" cy="' + num(yT) + '" r="4"/>';
      s += '<line class="hit" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(yT) + '"/>';
      const text = markText(e);
      s += labels.label(e.from_id, 'a', x + 6, yF - 5, text);
      out.push(s + '</g>');
      return;
    }
    case 'timer_cancelled':
      // Drawn with its timer, unless no timer of the trace matches it.
      if (!m.orphan) return;
      s = '<g class="m-cancel" data-i="' + m.i + '"><path d="M' + num(x - 4) + ',' + num(y - 4) +
          ' l8,8 m0,-8 l-8,8"/>' +
          '<circle class="hit" cx="' + num(x) + '" cy="' + num(y) + '" r="5"/></g>';
      out.push(s);
      return;
    case 'timer_scheduled':
      return;  // drawn as timers
    case 'property':
      cls = 'm-prop';
      s = '<rect x="' + num(x - 4) + '" y="' + num(y - 4) + '" width="8" height="8"/>';
      break;
    case 'metaproperty':
      cls = 'm-meta' + (e.attached ? '' : ' removed');
      s = '<path d="M' + num(x) + ',' + num(y - 6) + ' l6,6 l-6,6 l-6,-6 Z"/>';
      break;
    case 'door':
      cls = 'm-door ' + e.name;
      s = '<rect x="' + num(x - 4) + '" y="' + num(y - 7) + '" width="8" height="14"/>';
      break;
    case 'step':
      cls = 'm-step';
      s = '<path d="M' + num(x) + ',' + num(y - 7) + ' l5,7 l-5,7 l-5,-7 Z"/>';
      break;
    case 'debug':
    case 'problem':
      cls = 'm-warn ' + e.kind;
      s = '<path d="M' + num(x) + ',' + num(y - 8) + ' l7.5,13 l-15,0 Z"/>' +
          '<text class="bang" x="' + num(x) + '" y="' + num(y + 3.5) + '" text-anchor="middle">!</text>';
      break;
    default:
      cls = 'm-fx ' + e.kind;
      s = '<circle cx="' + num(x) + '" cy="' + num(y) + '" r="4"/>';
  }
  const text = markText(e);
  const labelPart = labels.label(lane, 'a', x + 6, y - 6, text);
  out.push(
      '<g class="' + cls + '" data-i="' + m.i + '">' + s + '<circle class="hit" cx="' + num(x) + '" cy="' + num(y) +
      '" r="7"/>' + labelPart + '</g>');
}

// A bundle: the engine's messages of one moment as one grey mark on the
// engine's lane, or a lane's effects of one moment as one mark with their
// count; labelled with what they hold.
function drawBundle(g, x, out, labels) {
  const y = laneY(g.lanes[0]);
  const count = g.members.length;
  let s;
  let text;
  if (g.bundle === 'engine') {
    const byName = new Map();
    for (const m of g.members) byName.set(m.e.name, (byName.get(m.e.name) || 0) + 1);
    text = Array.from(byName, ([name, n]) => name + ' \u00d7' + n).join(', ');
    s = '<g class="m-engine" data-g="' + g.n + '" data-count="' + count + '"><rect x="' + num(x - 6) + '" y="' +
        num(y - 6) + '" width="12" height="12" rx="3"/><path d="M' + num(x - 3) + ',' + num(y - 2) + ' l3,5 l3,-5"/>';
  } else {
    text = g.members.map((m) => markText(m.e)).join(', ');
    s = '<g class="m-fx-group" data-g="' + g.n + '" data-count="' + count + '"><circle cx="' + num(x) + '" cy="' +
        num(y) + '" r="7"/><text class="count" x="' + num(x) + '" y="' + num(y + 3.5) + '" text-anchor="middle">' +
        count + '</text>';
  }
  s += '<circle class="hit" cx="' + num(x) + '" cy="' + num(y) + '" r="8"/>';
  out.push(s + labels.label(g.lanes[0], 'a', x + 9, y - 6, text) + '</g>');
}

function drawTimer(tm, n, out) {
  const box = model.laneBoxes[model.laneIndex.get(tm.lane)];
  const y = box.y + TIMER_Y + tm.row * TIMER_ROW;
  const x0 = xOf(tm.start);
  const endVisible = tm.endMark !== null && visibleMark(tm.endMark);
  const x1 = endVisible ? xOf(tm.endMark) : xOfTime(tm.end, tm.how === 'open' ? 'end' : 'start');
  if (Math.max(x0, x1) < LABEL_W - EDGE || Math.min(x0, x1) > view.width + EDGE) return false;
  const left = Math.max(Math.min(x0, x1), LABEL_W - EDGE);
  const right = Math.min(Math.max(x0, x1, x0 + 2), view.width + EDGE);
  let s = '<g class="m-timer' + (tm.how === 'open' ? ' open' : '') + '" data-t="' + n + '">' +
      '<rect class="bar" x="' + num(left) + '" y="' + num(y - 2) + '" width="' + num(Math.max(right - left, 2)) +
      '" height="4"/>' +
      '<line class="start" x1="' + num(x0) + '" y1="' + num(y - 5) + '" x2="' + num(x0) + '" y2="' + num(y + 5) + '"/>';
  let lastX = -Infinity;
  for (const f of tm.fires) {
    const fx = visibleMark(f) ? xOf(f) : xOfTime(f.t, 'start');
    if (fx < LABEL_W - EDGE || fx > view.width + EDGE || fx - lastX < 2) continue;
    lastX = fx;
    s += '<line class="fire" x1="' + num(fx) + '" y1="' + num(y - 4) + '" x2="' + num(fx) + '" y2="' + num(y + 4) +
        '"/>';
  }
  if (tm.how === 'cancelled') {
    s += '</g><g class="m-cancel" data-i="' + tm.cancel.i + '"><path d="M' + num(x1 - 3.5) + ',' + num(y - 3.5) +
        ' l7,7 m0,-7 l-7,7"/><circle class="hit" cx="' + num(x1) + '" cy="' + num(y) + '" r="5"/>';
  }
  out.push(s + '</g>');
  return true;
}

// Where an expectation's moment or window lies on the plot, at least
// minWidth wide, so that one at a single moment can still be seen and pointed at.
function expectationSpan(x, minWidth) {
  const x0 = xOfTime(x.lo, 'start');
  const x1 = xOfTime(x.hi, 'end');
  if (x1 - x0 >= minWidth) {
    return [x0, x1];
  }
  const c = (x0 + x1) / 2;
  return [c - minWidth / 2, c + minWidth / 2];
}

// What an expectation expects, without the timing words that its place in
// the band already shows: "TurnOn" from VaultTimer to VaultDoor, door
// VaultDoor is open.
function expectedText(e) {
  const timing = !e.window ? (e.never ? ' never' : ' at some time') :
                             (e.never ? ' never' : '') +
          (e.window[0] === e.window[1] ? ' at ' + fmt(e.window[0]) :
                                         ' within ' + fmt(e.window[0]) + '..' + fmt(e.window[1]));
  return e.name.endsWith(timing) && e.name.length > timing.length ? e.name.slice(0, -timing.length) : e.name;
}

// The expectations' band: each at its moment or over its window, labelled
// with what it expects inside the box, or beside it where that fits before
// its neighbours in the row; cut short, or only its line in the level file,
// where the whole does not fit.
function drawExpectations(out) {
  const boxes = model.exps.map((x, n) => {
    const [x0, x1] = expectationSpan(x, 10);
    return {x, n, x0, x1};
  });
  const rows = new Map();
  for (const b of boxes) {
    if (!rows.has(b.x.row)) rows.set(b.x.row, []);
    rows.get(b.x.row).push(b);
  }
  for (const row of rows.values()) {
    row.sort((a, b) => a.x0 - b.x0);
    let used = LABEL_W;  // where the row's last box or label ends
    row.forEach((b, k) => {
      if (b.x1 < LABEL_W - EDGE || b.x0 > view.width + EDGE) return;
      const x = b.x;
      const y = 20 + x.row * EXP_ROW;
      const left = Math.max(b.x0, LABEL_W - EDGE);
      const right = Math.min(b.x1, view.width + EDGE);
      const held = x.e.held;
      const cls = 'm-exp ' + (held ? 'held' : 'failed') + (x.anytime ? ' anytime' : '');
      let s = '<g class="' + cls + '" data-x="' + b.n + '"><rect x="' + num(left) + '" y="' + num(y) + '" width="' +
          num(right - left) + '" height="' + (x.anytime ? 6 : 12) + '" rx="2"/>';
      const next = k + 1 < row.length ? row[k + 1].x0 : view.width;
      const visibleLeft = Math.max(left, LABEL_W + 2);
      const places = [
        {room: x.anytime ? 0 : Math.min(right, view.width) - visibleLeft - 8, x: visibleLeft + 4},
        {room: b.x1 >= LABEL_W ? Math.min(next, view.width) - b.x1 - 10 : 0, x: b.x1 + 4, after: true},
        {room: b.x0 <= view.width ? b.x0 - used - 10 : 0, x: b.x0 - 4, before: true},
      ];
      const sign = held ? '\u2713 ' : '\u2717 ';
      const what = sign + expectedText(x.e);
      const whole = (text) => (room) => measure(text, '600') <= room ? text : '';
      const texts = [
        whole(what), (room) => fitText(what, room, '600', 14), whole(sign + 'line ' + x.e.line), whole(sign + x.e.line)
      ];
      placing: for (const text of texts) {
        for (const place of places) {
          const shown = place.room > 0 ? text(place.room) : '';
          if (!shown) continue;
          s += labelSvg(place.x, y + 10, shown, place.before);
          if (place.after) used = place.x + measure(shown, '600') + 6;
          break placing;
        }
      }
      used = Math.max(used, b.x1);
      out.push(s + '</g>');
    });
  }
}

function laneLabel(b) {
  const id = b.id;
  const info = objectInfo.get(id);
  const y = b.y + LIFE_Y;
  let s = '<g class="lane-label" data-lane="' + id + '"><text x="8" y="' + (y + 4) + '"><tspan class="lane-name">' +
      esc(id === 0 ? 'engine' : names.get(id) || '#' + id) + '</tspan>' +
      (id !== 0 && names.has(id) ? '<tspan class="lane-id" dx="6">#' + id + '</tspan>' : '') + '</text>';
  let sub = '';
  if (id === 0)
    sub = 'steps, timers, loading';
  else if (!info)
    sub = 'not in the level';
  else if (info.kind !== 'object')
    sub = info.kind;
  if (sub) s += '<text class="lane-sub" x="8" y="' + (y + 16) + '">' + esc(sub) + '</text>';
  if (info && info.scripts.length > 0) {
    let bx = 8;
    for (const script of info.scripts) {
      const w = measure(script, 'normal', 9.5) + 8;
      s += '<g class="script-badge"><rect x="' + num(bx) + '" y="' + (y + 7) + '" width="' + num(w) +
          '" height="13" rx="3"/>' +
          '<text x="' + num(bx + 4) + '" y="' + (y + 17) + '">' + esc(script) + '</text></g>';
      bx += w + 4;
    }
  }
  return s + '</g>';
}

// Many marks in view: per lane, a stripe per BUCKET px, darker for more.
function drawDensity(lo, end, out) {
  const buckets = new Map();  // lane|bucket -> {lane, b, n, engine, names}
  for (let j = lo; j < end; j++) {
    const b = Math.floor((xOf(model.vis[j]) - LABEL_W) / BUCKET);
    for (const m of model.vis[j].members || [model.vis[j]]) {
      for (const lane of m.lanes) {
        const key = lane + '|' + b;
        let k = buckets.get(key);
        if (!k) {
          k = {lane, b, n: 0, engine: 0, names: new Map()};
          buckets.set(key, k);
        }
        k.n++;
        if (m.e.from_id === 0 && m.e.kind === 'message') k.engine++;
        const what = m.e.kind === 'message' ? m.e.name : m.e.kind;
        k.names.set(what, (k.names.get(what) || 0) + 1);
      }
    }
  }
  let max = 1;
  for (const k of buckets.values()) max = Math.max(max, k.n);
  const density = [];
  out.push('<g class="density">');
  for (const k of buckets.values()) {
    const y = laneY(k.lane);
    const op = 0.2 + 0.8 * Math.sqrt(k.n / max);
    density.push(k);
    out.push(
        '<rect' + (k.engine * 2 > k.n ? ' class="engine"' : '') + ' data-b="' + (density.length - 1) + '" x="' +
        num(LABEL_W + k.b * BUCKET) + '" y="' + (y - 7) + '" width="' + BUCKET + '" height="14" fill-opacity="' +
        op.toFixed(2) + '"/>');
  }
  out.push('</g>');
  return density;
}
