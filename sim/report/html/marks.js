// Drawing one mark, timer or expectation as SVG text, and the lanes'
// names. Each draw function appends to out; a mark's label, as labelOf
// gives it, goes through the drawing's LabelPacker.

const EDGE = 40;   // drawn beyond the visible range
const BUCKET = 3;  // density: px per bucket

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
      return e.name === 'save_reload' ? 'save and reload' : e.name;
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

// How high and low a mark reaches, for the labels that might run into it.
function extentOf(m) {
  if (m.bundle === 'engine' || isReload(m)) return [-Infinity, Infinity];  // a band, labelled along it
  if (m.bundle === 'effects') {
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
// What a mark's group refers to: the bundle it stands for, with its count,
// or the trace line it draws.
function markData(m) {
  return m.bundle ? 'data-g="' + m.n + '" data-count="' + m.members.length + '"' : 'data-i="' + m.i + '"';
}
// How many a summed mark stands for, as its label ends: " ×16".
const countOf = (m) => (m.bundle ? ' \u00d7' + m.members.length : '');
// A lane's effects of one moment: what they hold, alike ones once with
// their count ("+FrobInert ×4" on a folded group).
function bundleText(g) {
  const texts = new Map();
  for (const m of g.members) texts.set(markText(m.e), (texts.get(markText(m.e)) || 0) + 1);
  return Array.from(texts, ([what, n]) => (n > 1 ? what + ' \u00d7' + n : what)).join(', ');
}
// A mark's label: the lane it stands on, its side of the lane's line ('a'
// above, 'b' below), its text and the count of a summed mark, which a label
// cut short keeps; null for a mark drawn without one.
function labelOf(m) {
  if (m.bundle === 'engine' || isReload(m)) return null;  // a band, labelled along it
  if (m.bundle === 'effects') return {lane: m.lanes[0], side: 'a', text: bundleText(m), count: ''};
  const e = m.e;
  switch (e.kind) {
    case 'message': {
      const across = model.laneIndex.get(e.from_id) !== model.laneIndex.get(e.to_id);
      const side = across && laneY(e.to_id) < laneY(e.from_id) ? 'b' : 'a';
      return {lane: e.to_id, side, text: m.bundle ? e.name : messageText(e), count: countOf(m)};
    }
    case 'link_created':
    case 'link_destroyed':
      return {lane: e.from_id, side: 'a', text: markText(e), count: countOf(m)};
    case 'timer_scheduled':
    case 'timer_cancelled':
      return null;
    default:
      return {lane: m.lanes[0], side: 'a', text: markText(e), count: ''};
  }
}
function labelSvg(x, y, text, anchorEnd) {
  return '<text class="mark-label" x="' + num(x) + '" y="' + num(y) + '"' + (anchorEnd ? ' text-anchor="end"' : '') +
      '>' + esc(text) + '</text>';
}

// A message, or the messages of one name between two rows of folded lanes
// at one moment, summed into one arrow with their count.
function drawMessage(m, x, out, labels) {
  const e = m.e;
  const engine = e.from_id === 0;
  const yT = laneY(e.to_id);
  const summed = m.bundle === 'messages';
  const cls = 'm-msg' + (engine ? ' engine' : '') + (summed ? ' summed' : '');
  let s = '<g class="' + cls + '" ' + markData(m) + '>';
  if (model.laneIndex.get(e.from_id) === model.laneIndex.get(e.to_id)) {
    const d = 'M' + num(x) + ',' + num(yT) + ' c 10,-14 22,-2 6,2';
    s += '<path class="loop" d="' + d + '"/><path class="hit" d="' + d + '"/>';
    s += labels.label(x + 12, yT - 6);
  } else {
    const yF = laneY(e.from_id);
    const down = yT > yF;
    const tip = yT - (down ? 1 : -1);
    const base = tip - (down ? 7 : -7);
    s += '<line class="shaft" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(base) + '"/>' +
        '<path class="head" d="M' + num(x - 4) + ',' + num(base) + ' L' + num(x) + ',' + num(tip) + ' L' + num(x + 4) +
        ',' + num(base) + ' Z"/>' +
        '<line class="hit" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(yT) + '"/>';
    s += labels.label(x + 4, down ? yT - 5 : yT + 13);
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
      s = '<g class="m-link ' + (made ? 'made' : 'gone') + (m.bundle ? ' summed' : '') + '" ' + markData(m) + '>';
      if (yF !== yT)
        s += '<line class="tie" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(yT) + '"/>';
      s += '<circle cx="' + num(x) + '" cy="' + num(yF) + '" r="4"/>';
      if (yF !== yT) s += '<circle cx="' + num(x) + '" cy="' + num(yT) + '" r="4"/>';
      s += '<line class="hit" x1="' + num(x) + '" y1="' + num(yF) + '" x2="' + num(x) + '" y2="' + num(yT) + '"/>';
      s += labels.label(x + 6, yF - 5);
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
  const labelPart = labels.label(x + 6, y - 6);
  out.push(
      '<g class="' + cls + '" data-i="' + m.i + '">' + s + '<circle class="hit" cx="' + num(x) + '" cy="' + num(y) +
      '" r="7"/>' + labelPart + '</g>');
}

// A lane's effects of one moment as one mark with their count, labelled
// with what they hold.
function drawBundle(g, x, out, labels) {
  const y = laneY(g.lanes[0]);
  const count = g.members.length;
  out.push(
      '<g class="m-fx-group" ' + markData(g) + '><circle cx="' + num(x) + '" cy="' + num(y) +
      '" r="7"/><text class="count" x="' + num(x) + '" y="' + num(y + 3.5) + '" text-anchor="middle">' + count +
      '</text><circle class="hit" cx="' + num(x) + '" cy="' + num(y) + '" r="8"/>' + labels.label(x + 9, y - 6) +
      '</g>');
}

// What changes every script's state is a band across all lanes: the
// engine's "BeginScript" and "Sim" of one moment (one bundle, labelled with
// how many of each), and a save and reload.
const isReload = (m) => !m.bundle && m.e.kind === 'step' && m.e.name === 'save_reload';
// bands: {marks, lastLabelX}, the bands of this drawing.
function drawBand(m, x, bands) {
  const top = model.bandH;
  const height = model.height - 6 - top;
  let s;
  let text;
  if (isReload(m)) {
    text = markText(m.e);
    s = '<g class="m-step reload band" data-i="' + m.i + '">';
  } else {
    const byName = new Map();
    for (const member of m.members) {
      const name = member.e.name === 'Sim' ? (member.e.starting ? 'Sim start' : 'Sim stop') : member.e.name;
      byName.set(name, (byName.get(name) || 0) + 1);
    }
    text = Array.from(byName, ([name, n]) => name + ' \u00d7' + n).join(', ');
    s = '<g class="m-engine" ' + markData(m) + '>';
  }
  // Labelled along the band, downwards from under the engine's lane, where
  // the moment's slot keeps other marks away; not where the last band's
  // label stands too close.
  const from = model.laneBoxes.length > 1 ? model.laneBoxes[1].y + 6 : top + 6;
  const room = model.height - 12 - from;
  const shown = room > 40 && x - bands.lastLabelX >= 12 ? fitText(text, room, 'normal', 3) : '';
  if (shown) bands.lastLabelX = x;
  s += '<rect class="band" x="' + num(x - 5) + '" y="' + top + '" width="10" height="' + height + '"/>';
  if (shown) {
    s += '<text class="mark-label band-label" transform="translate(' + num(x - 3.5) + ',' + num(from) +
        ') rotate(90)">' + esc(shown) + '</text>';
  }
  bands.marks.push(s + '</g>');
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
  if (tm.count > 1)
    s += '<text class="timer-count" x="' + num(x0 + 3) + '" y="' + num(y - 3) + '">\u00d7' + tm.count + '</text>';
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

// A label cut short keeps what tells it apart from the others: where its
// text leaves the most alike of theirs, from the word before the first
// that differs ('"TurnOn" from LaserGridHub to LaserGridNorth' keeps "to
// LaserGridNorth"). 0 where they part early.
for (const x of expects) x.text = expectedText(x.e);
{
  const sorted = expects.slice().sort((a, b) => (a.text < b.text ? -1 : a.text > b.text ? 1 : 0));
  sorted.forEach((x, k) => {
    let shared = 0;
    for (const other of [sorted[k - 1], sorted[k + 1]])
      if (other && other.text !== x.text) shared = Math.max(shared, commonLength(x.text, other.text));
    const differing = wordStart(x.text, shared);
    const before = differing >= 2 ? wordStart(x.text, differing - 1) : 0;
    x.distinctFrom = before >= 12 ? before : 0;
  });
  // A part that another ends with too tells nothing apart: those keep their start.
  for (const x of expects) {
    const part = x.text.slice(x.distinctFrom);
    if (x.distinctFrom > 0 && expects.some((y) => y.text !== x.text && y.text.endsWith(part))) x.distinctFrom = 0;
  }
}
// An expectation's label in room px: its sign and what it expects, whole
// where that fits, else from its distinct part on, cut short at the end
// too where need be; '' where not even a few letters fit.
function expectationLabel(x, room) {
  const sign = x.e.held ? '\u2713 ' : '\u2717 ';
  const whole = sign + x.text;
  if (measure(whole, '600') <= room) return whole;
  const shortened = x.distinctFrom > 0 ? sign + '\u2026' + x.text.slice(x.distinctFrom) : whole;
  const lead = x.distinctFrom > 0 ? sign.length + 1 : sign.length;
  return fitText(shortened, room, '600', lead + 4);
}

// The expectations' band: each at its moment or over its window, labelled
// with what it expects inside the box (under the dashed line of one over the
// whole run), or beside it where that fits before its neighbours in the
// row; shortened where the whole does not fit.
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
      const cls = 'm-exp ' + (x.e.held ? 'held' : 'failed') + (x.anytime ? ' anytime' : '');
      let s = '<g class="' + cls + '" data-x="' + b.n + '"><rect x="' + num(left) + '" y="' + num(y) + '" width="' +
          num(right - left) + '" height="' + (x.anytime ? 6 : 12) + '" rx="2"/>';
      const next = k + 1 < row.length ? row[k + 1].x0 : view.width;
      const visibleLeft = Math.max(left, LABEL_W + 2);
      const places = [
        {room: Math.min(right, view.width) - visibleLeft - 8, x: visibleLeft + 4, y: y + (x.anytime ? 16 : 10)},
        {room: b.x1 >= LABEL_W ? Math.min(next, view.width) - b.x1 - 10 : 0, x: b.x1 + 4, y: y + 10, after: true},
        {room: b.x0 <= view.width ? b.x0 - used - 10 : 0, x: b.x0 - 4, y: y + 10, before: true},
      ];
      const whole = expectationLabel(x, Infinity);
      const texts = [(room) => (measure(whole, '600') <= room ? whole : ''), (room) => expectationLabel(x, room)];
      placing: for (const text of texts) {
        for (const place of places) {
          const shown = place.room > 0 ? text(place.room) : '';
          if (!shown) continue;
          s += labelSvg(place.x, place.y, shown, place.before);
          if (place.after) used = place.x + measure(shown, '600') + 6;
          break placing;
        }
      }
      used = Math.max(used, b.x1);
      out.push(s + '</g>');
    });
  }
}

// A row's name at the left: an object's, with its id, kind and scripts;
// a folded group's, with how many it holds (click: open); an opened
// group's header (click: fold).
function laneLabel(b) {
  const r = b.row;
  const y = b.y + LIFE_Y;
  const indent = 8 + r.depth * 12;
  if (r.group) {
    const sign = r.header ? '\u25be ' : '\u25b8 ';
    const baseline = r.header ? b.y + 15 : y + 4;
    let s = '<g class="lane-label fold' + (r.header ? ' header' : '') + '" data-fold="' + esc(r.key) +
        '"><rect class="fold-hit" x="0" y="' + b.y + '" width="' + LABEL_W + '" height="' + b.h + '"/><text x="' +
        indent + '" y="' + baseline + '"><tspan class="lane-name">' + esc(sign + r.group.name) + '</tspan>' +
        (r.header ? '<tspan class="lane-id" dx="6">' + esc(r.group.what) + '</tspan>' : '') + '</text>';
    if (!r.header)
      s += '<text class="lane-sub" x="' + (indent + 12) + '" y="' + (y + 16) + '">' + esc(r.group.what) + '</text>';
    return s + '</g>';
  }
  const id = r.ids[0];
  const info = objectInfo.get(id);
  let s = '<g class="lane-label" data-lane="' + id + '"><text x="' + indent + '" y="' + (y + 4) +
      '"><tspan class="lane-name">' + esc(id === 0 ? 'engine' : names.get(id) || '#' + id) + '</tspan>' +
      (id !== 0 && names.has(id) ? '<tspan class="lane-id" dx="6">#' + id + '</tspan>' : '') + '</text>';
  let sub = '';
  if (id === 0)
    sub = 'steps, timers, loading';
  else if (!info)
    sub = 'not in the level';
  else if (info.kind !== 'object')
    sub = info.kind;
  if (sub) s += '<text class="lane-sub" x="' + indent + '" y="' + (y + 16) + '">' + esc(sub) + '</text>';
  if (info && info.scripts.length > 0) {
    let bx = indent;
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
        const key = model.laneIndex.get(lane) + '|' + b;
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
