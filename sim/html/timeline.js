// The timeline page's script: draws a run of tolvane-sim from the data the
// simulator embedded (the level's objects and the `--json` lines), as SVG.
// Hand-written, no library. Only the marks inside the visible range are
// drawn; with too many in view they are drawn as density instead.
(function() {
'use strict';

// ---- layout constants (px) ----
const LABEL_W = 210;  // the lanes' names
const LANE_H = 40;    // a lane without timers
const LIFE_Y = 18;    // the lane's line, from its top
const TIMER_Y = 29;   // the first row of timer bars
const TIMER_ROW = 7;
const EXP_ROW = 18;         // a row of the expectations' band
const SLOT = 16;            // compressed axis: room per event of one moment
const SPREAD = 7;           // linear axis: spacing of events of one ms
const DETAIL_LIMIT = 2500;  // more marks than this in view: density
const BUCKET = 3;           // density: px per bucket
const EDGE = 40;            // drawn beyond the visible range
const AXIS_H = 36;

const $ = (id) => document.getElementById(id);
const esc = (s) => String(s).replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const num = (x) => Math.round(x * 10) / 10;

// ---- times, written as the text output writes them ----
function fmt(ms) {
  if (ms < 0) return '-' + fmt(-ms);
  if (ms < 1000) return ms + 'ms';
  if (ms % 60000 === 0) return ms / 60000 + 'min';
  let text = String(Math.floor(ms / 1000));
  const rest = ms % 1000;
  if (rest !== 0) text += '.' + String(1000 + rest).slice(1).replace(/0+$/, '');
  return text + 's';
}
// Axis labels: minutes and seconds apart past a minute.
function fmtAxis(ms) {
  if (ms < 60000) return fmt(ms);
  const min = Math.floor(ms / 60000);
  const rest = ms - min * 60000;
  return rest === 0 ? min + 'min' : min + 'min ' + fmt(rest);
}

// ---- the data ----
const scriptStart = performance.now();
const LEVEL = JSON.parse($('tolvane-level').textContent);
const TRACE = JSON.parse($('tolvane-trace').textContent);

const objectInfo = new Map();  // id -> {name, kind, scripts, order}
LEVEL.objects.forEach((o, n) => objectInfo.set(o.id, Object.assign({order: n}, o)));
const names = new Map([[0, 'engine']]);
for (const o of LEVEL.objects) names.set(o.id, o.name);
for (const e of TRACE) {
  if (e.from_id && e.from) names.set(e.from_id, e.from);
  if (e.to_id && e.to) names.set(e.to_id, e.to);
}
const label = (id) => (id === 0 ? 'engine' : names.has(id) ? names.get(id) + ' #' + id : '#' + id);

let result = null;
const expects = [];  // {e, i, lo, hi}
const marks = [];    // one per drawn event, in trace order
const cause = [];    // trace index -> the event it happened inside, or -1
const lastAtDepth = [];
const GROUP = {
  message: 'messages',
  timer_scheduled: 'timers',
  timer_cancelled: 'timers',
  link_created: 'links',
  link_destroyed: 'links',
  property: 'properties',
  metaproperty: 'metaproperties',
  door: 'doors',
  sound: 'sounds',
  sounds_stopped: 'sounds',
  camera: 'effects',
  flash: 'effects',
  particles: 'effects',
  step: 'steps',
  debug: 'warnings',
  problem: 'warnings',
};
const GROUP_NAMES = {
  messages: 'messages',
  timers: 'timers',
  links: 'links made and destroyed',
  properties: 'properties and locks',
  metaproperties: 'metaproperties',
  doors: 'doors',
  sounds: 'sounds',
  effects: 'camera, flashes and particles',
  steps: 'the level\'s steps',
  warnings: 'debug lines and problems',
  expectations: 'expectations',
};

TRACE.forEach((e, i) => {
  cause[i] = -1;
  if (e.kind === 'expect') {
    const window = e.window || [0, null];
    expects.push({e, i, lo: window[0], hi: window[1], anytime: !e.window});
    return;
  }
  if (e.kind === 'result') {
    result = e;
    return;
  }
  if (e.depth > 0 && lastAtDepth[e.depth - 1] !== undefined) cause[i] = lastAtDepth[e.depth - 1];
  lastAtDepth[e.depth] = i;
  lastAtDepth.length = e.depth + 1;
  const m = {i, e, t: e.t, group: GROUP[e.kind] || 'effects', lanes: null, key: ''};
  if (e.kind === 'message' || e.kind === 'link_created' || e.kind === 'link_destroyed') {
    m.lanes = e.from_id === e.to_id ? [e.to_id] : [e.from_id, e.to_id];
  } else if (e.kind === 'debug') {
    // Printed by the script that was handling the message it is inside.
    let c = cause[i];
    while (c >= 0 && TRACE[c].kind !== 'message' && TRACE[c].kind !== 'step') c = cause[c];
    m.lanes = [c >= 0 && TRACE[c].kind === 'message' ? TRACE[c].to_id : 0];
  } else if (e.kind === 'step' || e.kind === 'problem') {
    m.lanes = [0];
  } else {
    m.lanes = [e.to_id];
  }
  if (e.kind === 'message') m.key = e.name.toLowerCase();
  marks.push(m);
});
const runEnd = result ? result.t : marks.reduce((t, m) => Math.max(t, m.t), 0);
for (const x of expects)
  if (x.hi === null) x.hi = runEnd;
const domainEnd = expects.reduce((t, x) => Math.max(t, x.hi), runEnd);

// ---- timers: from scheduling to firing, cancelling or the run's end ----
const timers = [];
const cancels = new Map();  // handle -> [mark]
const firings = new Map();  // receiver|timer name -> [mark]
for (const m of marks) {
  if (m.e.kind === 'timer_cancelled') {
    if (!cancels.has(m.e.timer)) cancels.set(m.e.timer, []);
    cancels.get(m.e.timer).push(m);
  } else if (m.e.kind === 'message' && m.key === 'timer') {
    const key = m.e.to_id + '|' + String(m.e.timer).toLowerCase();
    if (!firings.has(key)) firings.set(key, []);
    firings.get(key).push(m);
  }
}
for (const m of marks) {
  if (m.e.kind !== 'timer_scheduled') continue;
  const e = m.e;
  const timer = {start: m, lane: e.to_id, fires: [], endMark: null, end: runEnd, how: 'open', cancel: null};
  const cancel = (cancels.get(e.timer) || []).find((c) => c.i > m.i && !c.used);
  if (cancel) {
    cancel.used = true;
    timer.cancel = cancel;
  }
  const stop = cancel ? cancel.t : runEnd;
  for (const f of firings.get(e.to_id + '|' + String(e.name).toLowerCase()) || []) {
    if (f.used || f.i < m.i || f.t > stop || (cancel && f.i > cancel.i)) continue;
    if (e.delay > 0 ? (f.t - m.t) % e.delay !== 0 || f.t === m.t : f.t !== m.t) continue;
    f.used = true;
    timer.fires.push(f);
    if (!e.repeating) break;
  }
  if (!e.repeating && timer.fires.length > 0) {
    timer.endMark = timer.fires[0];
    timer.end = timer.endMark.t;
    timer.how = 'fired';
  } else if (cancel) {
    timer.endMark = cancel;
    timer.end = cancel.t;
    timer.how = 'cancelled';
  }
  m.timer = timer;
  timers.push(timer);
}
for (const list of cancels.values())
  for (const c of list) c.orphan = !c.used;

// ---- lanes ----
const laneIds = [];
{
  const seen = new Set();
  for (const m of marks)
    for (const id of m.lanes)
      if (!seen.has(id)) {
        seen.add(id);
        laneIds.push(id);
      }
  const rank = (id) => (id === 0 ? -1 : objectInfo.has(id) ? objectInfo.get(id).order : 1e9 + Math.abs(id));
  laneIds.sort((a, b) => rank(a) - rank(b));
}

// ---- what is shown ----
const messageNames = new Map();  // key -> {name, count}
for (const m of marks) {
  if (m.e.kind !== 'message') continue;
  if (!messageNames.has(m.key)) messageNames.set(m.key, {name: m.e.name, count: 0});
  messageNames.get(m.key).count++;
}
const groupsPresent = Object.keys(GROUP_NAMES)
                          .filter((g) => g === 'expectations' ? expects.length > 0 : marks.some((m) => m.group === g));
const shown = {
  objects: new Set(laneIds),
  messages: new Set(messageNames.keys()),
  kinds: new Set(groupsPresent),
};
const visibleMark = (m) => shown.kinds.has(m.group) && (m.group !== 'messages' || shown.messages.has(m.key)) &&
    m.lanes.every((id) => shown.objects.has(id));

// ---- the state of the view ----
const view = {
  mode: 'compressed',
  u0: 0,
  k: 1
};
let model = null;  // what the filters leave, with its axis
let svgWidth = 800;

// Builds what the filters leave: the visible marks, each with its moment
// and its place in it, the lanes, timer rows and expectation rows.
function buildModel() {
  const vis = marks.filter(visibleMark);
  const lanes = laneIds.filter((id) => shown.objects.has(id));
  const laneIndex = new Map(lanes.map((id, n) => [id, n]));
  // Moments: the distinct times of visible marks and of expectations.
  const times = new Map();
  for (const m of vis) times.set(m.t, (times.get(m.t) || 0) + 1);
  const showExp = shown.kinds.has('expectations');
  const exps = showExp ? expects : [];
  for (const t of [0, runEnd])
    if (!times.has(t)) times.set(t, 0);
  for (const x of exps)
    for (const t of [x.lo, x.hi])
      if (!times.has(t)) times.set(t, 0);
  const T = Array.from(times.keys()).sort((a, b) => a - b);
  const moments = T.map((t) => ({t, n: times.get(t), u0: 0, w: 0}));
  const momentOf = new Map(T.map((t, n) => [t, n]));
  let u = 0;
  moments.forEach((mo, n) => {
    mo.u0 = u;
    mo.w = mo.n * SLOT;
    u += mo.w;
    if (n + 1 < moments.length) {
      mo.gap = 8 + 26 * Math.log10(1 + (moments[n + 1].t - mo.t));
      u += mo.gap;
    }
  });
  const seqAt = new Map();
  for (const m of vis) {
    m.mi = momentOf.get(m.t);
    m.seq = seqAt.get(m.t) || 0;
    seqAt.set(m.t, m.seq + 1);
  }
  // Timer rows per lane, packed by time.
  const visTimers = timers.filter((tm) => visibleMark(tm.start));
  const rowsOfLane = new Map();
  for (const tm of visTimers) {
    const rows = rowsOfLane.get(tm.lane) || [];
    let r = rows.findIndex((end) => end <= tm.start.t);
    if (r < 0) {
      r = rows.length;
      rows.push(0);
    }
    rows[r] = tm.end;
    tm.row = r;
    rowsOfLane.set(tm.lane, rows);
  }
  // Expectation rows, packed by time.
  const expRows = [];
  for (const x of exps.slice().sort((a, b) => a.lo - b.lo || a.i - b.i)) {
    let r = expRows.findIndex((end) => end < x.lo);
    if (r < 0) {
      r = expRows.length;
      expRows.push(0);
    }
    expRows[r] = x.hi;
    x.row = r;
  }
  const bandH = exps.length > 0 ? 22 + expRows.length * EXP_ROW : 0;
  let y = bandH;
  const laneBoxes = lanes.map((id) => {
    const rows = (rowsOfLane.get(id) || []).length;
    const box = {id, y, h: LANE_H + Math.max(0, rows - 1) * TIMER_ROW + (rows > 0 ? 4 : 0)};
    y += box.h;
    return box;
  });
  model = {vis, lanes, laneIndex, laneBoxes, moments, uEnd: u, visTimers, exps, bandH, height: y + 6};
}

// ---- the axis: u coordinates and screen x ----
// Compressed: u runs over moments (SLOT per event) and shortened gaps.
// Linear: u is the time in ms; events of one ms are spread by a few px.
function uOfTime(t, edge) {
  if (view.mode === 'linear') return t;
  const mo = model.moments;
  let lo = 0;
  let hi = mo.length - 1;
  if (t <= mo[0].t) return mo[0].u0;
  if (t >= mo[hi].t) return mo[hi].u0 + (t === mo[hi].t && edge === 'end' ? mo[hi].w : 0);
  while (hi - lo > 1) {
    const mid = (lo + hi) >> 1;
    if (mo[mid].t <= t)
      lo = mid;
    else
      hi = mid;
  }
  const a = mo[lo];
  if (a.t === t) return a.u0 + (edge === 'end' ? a.w : 0);
  return a.u0 + a.w + a.gap * (t - a.t) / (mo[lo + 1].t - a.t);
}
function timeOfU(u) {
  if (view.mode === 'linear') return u;
  const mo = model.moments;
  if (u <= mo[0].u0) return mo[0].t;
  for (let n = 0; n < mo.length; n++) {
    const a = mo[n];
    if (u <= a.u0 + a.w || n + 1 === mo.length) return a.t;
    if (u < a.u0 + a.w + a.gap) return a.t + (mo[n + 1].t - a.t) * (u - a.u0 - a.w) / a.gap;
  }
  return mo[mo.length - 1].t;
}
let spread = [];  // linear: px between events of each moment, for this zoom
function computeSpread() {
  const mo = model.moments;
  spread = mo.map((a, n) => {
    if (a.n <= 1) return 0;
    const room = n + 1 < mo.length ? (mo[n + 1].t - a.t) * view.k - 6 : Infinity;
    return Math.max(0, Math.min(SPREAD, room / a.n));
  });
}
const xOfU = (u) => LABEL_W + (u - view.u0) * view.k;
function xOf(m) {
  if (view.mode === 'linear') return xOfU(m.t) + m.seq * spread[m.mi];
  const mo = model.moments[m.mi];
  return xOfU(mo.u0 + m.seq * SLOT + SLOT / 2);
}
const xOfTime = (t, edge) => xOfU(uOfTime(t, edge));

function uSpan() {
  return view.mode === 'linear' ? Math.max(domainEnd, 1) : Math.max(model.uEnd, 1);
}
function fit() {
  const w = Math.max(svgWidth - LABEL_W - 90, 100);
  view.k = w / uSpan();
  view.u0 = -10 / view.k;
}
function kLimits() {
  const w = Math.max(svgWidth - LABEL_W - 90, 100);
  const fitK = w / uSpan();
  return [fitK / 2, Math.max(fitK, view.mode === 'linear' ? 200 : 40)];
}
function clampView() {
  const [kMin, kMax] = kLimits();
  view.k = Math.min(kMax, Math.max(kMin, view.k));
  const visibleU = (svgWidth - LABEL_W) / view.k;
  view.u0 = Math.min(uSpan() - visibleU * 0.2, Math.max(-visibleU * 0.8, view.u0));
}
function zoomAt(factor, x) {
  const u = view.u0 + (x - LABEL_W) / view.k;
  view.k *= factor;
  clampView();
  view.u0 = u - (x - LABEL_W) / view.k;
  clampView();
  schedule();
}
function showTimes(t0, t1) {
  const w = svgWidth - LABEL_W;
  const u0 = uOfTime(t0, 'start');
  const u1 = uOfTime(t1, 'end');
  const margin = Math.max((u1 - u0) * 0.15, view.mode === 'linear' ? 20 : SLOT * 3);
  view.k = w / (u1 - u0 + 2 * margin);
  view.u0 = u0 - margin;
  clampView();
  schedule();
}

// ---- drawing ----
const plot = $('plot');
const axis = $('axis');
let tipFor = null;   // what each drawn id answers on hover
let density = null;  // density buckets of the last drawing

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

// Labels of one lane do not overlap: each remembers where the last ended.
let labelEnd = null;
// Marks of the drawing in order, with their x and vertical extent, so that
// a label stops short of the next mark it would run into.
let drawn = {xs: [], tops: [], bots: [], at: 0, end: 0};
function extentOf(m) {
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
// A label at x with its baseline at y, cut short before the next mark in
// its way; none when there is no room for a few letters.
function markLabel(lane, side, x, y, text) {
  const top = y - 10;
  const bottom = y + 3;
  let room = 240;
  for (let j = drawn.at + 1; j < drawn.end && j < drawn.at + 80; j++) {
    const dx = drawn.xs[j] - x;
    if (dx >= room) break;
    if (dx > 1 && drawn.tops[j] < bottom && drawn.bots[j] > top) {
      room = dx - 3;
      break;
    }
  }
  const chars = Math.floor((room - 2) / 6);
  if (chars < 3 || (labelEnd.get(lane + side) || -Infinity) > x) return '';
  if (text.length > chars) text = text.slice(0, chars - 1) + '\u2026';
  labelEnd.set(lane + side, x + text.length * 6 + 4);
  return labelSvg(x, y, text);
}
function labelSvg(x, y, text, anchorEnd) {
  return '<text class="mark-label" x="' + num(x) + '" y="' + num(y) + '"' + (anchorEnd ? ' text-anchor="end"' : '') +
      '>' + esc(text.length > 40 ? text.slice(0, 39) + '\u2026' : text) + '</text>';
}

function drawMessage(m, x, out) {
  const e = m.e;
  const engine = e.from_id === 0;
  const yT = laneY(e.to_id);
  const cls = 'm-msg' + (engine ? ' engine' : '');
  let s = '<g class="' + cls + '" data-i="' + m.i + '">';
  const text = messageText(e);
  if (e.from_id === e.to_id) {
    const d = 'M' + num(x) + ',' + num(yT) + ' c 10,-14 22,-2 6,2';
    s += '<path class="loop" d="' + d + '"/><path class="hit" d="' + d + '"/>';
    s += markLabel(e.to_id, 'a', x + 12, yT - 6, text);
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
    s += markLabel(e.to_id, side, x + 4, down ? yT - 5 : yT + 13, text);
  }
  out.push(s + '</g>');
}

function drawPointMark(m, x, out) {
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
      s += markLabel(e.from_id, 'a', x + 6, yF - 5, text);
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
  const labelPart = markLabel(lane, 'a', x + 6, y - 6, text);
  out.push(
      '<g class="' + cls + '" data-i="' + m.i + '">' + s + '<circle class="hit" cx="' + num(x) + '" cy="' + num(y) +
      '" r="7"/>' + labelPart + '</g>');
}

function drawTimer(tm, n, out) {
  const box = model.laneBoxes[model.laneIndex.get(tm.lane)];
  const y = box.y + TIMER_Y + tm.row * TIMER_ROW;
  const x0 = xOf(tm.start);
  const endVisible = tm.endMark !== null && visibleMark(tm.endMark);
  const x1 = endVisible ? xOf(tm.endMark) : xOfTime(tm.end, tm.how === 'open' ? 'end' : 'start');
  if (Math.max(x0, x1) < LABEL_W - EDGE || Math.min(x0, x1) > svgWidth + EDGE) return false;
  const left = Math.max(Math.min(x0, x1), LABEL_W - EDGE);
  const right = Math.min(Math.max(x0, x1, x0 + 2), svgWidth + EDGE);
  let s = '<g class="m-timer' + (tm.how === 'open' ? ' open' : '') + '" data-t="' + n + '">' +
      '<rect class="bar" x="' + num(left) + '" y="' + num(y - 2) + '" width="' + num(Math.max(right - left, 2)) +
      '" height="4"/>' +
      '<line class="start" x1="' + num(x0) + '" y1="' + num(y - 5) + '" x2="' + num(x0) + '" y2="' + num(y + 5) + '"/>';
  let lastX = -Infinity;
  for (const f of tm.fires) {
    const fx = visibleMark(f) ? xOf(f) : xOfTime(f.t, 'start');
    if (fx < LABEL_W - EDGE || fx > svgWidth + EDGE || fx - lastX < 2) continue;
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

// The expectations' band: each at its moment or over its window; its
// label (the line in the level file) inside the box, or beside it when it
// fits before its neighbours in the row.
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
      if (b.x1 < LABEL_W - EDGE || b.x0 > svgWidth + EDGE) return;
      const x = b.x;
      const y = 20 + x.row * EXP_ROW;
      const left = Math.max(b.x0, LABEL_W - EDGE);
      const right = Math.min(b.x1, svgWidth + EDGE);
      const held = x.e.held;
      const cls = 'm-exp ' + (held ? 'held' : 'failed') + (x.anytime ? ' anytime' : '');
      let s = '<g class="' + cls + '" data-x="' + b.n + '"><rect x="' + num(left) + '" y="' + num(y) + '" width="' +
          num(right - left) + '" height="' + (x.anytime ? 6 : 12) + '" rx="2"/>';
      const long = (held ? '\u2713 line ' : '\u2717 line ') + x.e.line;
      const short = (held ? '\u2713 ' : '\u2717 ') + x.e.line;
      const next = k + 1 < row.length ? row[k + 1].x0 : svgWidth;
      const visibleLeft = Math.max(left, LABEL_W + 2);
      const inside = Math.min(right, svgWidth) - visibleLeft;
      for (const text of [long, short]) {
        const width = text.length * 6 + 6;
        if (!x.anytime && inside >= width + 4) {
          s += labelSvg(visibleLeft + 4, y + 10, text);
          break;
        }
        if (b.x1 + 4 + width <= next && b.x1 >= LABEL_W) {
          s += labelSvg(b.x1 + 4, y + 10, text);
          used = b.x1 + 4 + width;
          break;
        }
        if (b.x0 - 4 - width >= used && b.x0 <= svgWidth) {
          s += labelSvg(b.x0 - 4, y + 10, text, true);
          break;
        }
      }
      used = Math.max(used, b.x1);
      out.push(s + '</g>');
    });
  }
}

function render() {
  const t0 = performance.now();
  svgWidth = plot.clientWidth || 1000;
  clampView();
  if (view.mode === 'linear') computeSpread();
  labelEnd = new Map();
  tipFor = null;
  const out = [];
  const H = model.height;
  const vis = model.vis;

  // lanes' backgrounds and lines
  model.laneBoxes.forEach((b, n) => {
    out.push(
        '<rect class="lane-bg ' + (n % 2 ? 'b' : 'a') + '" x="0" y="' + b.y + '" width="' + svgWidth + '" height="' +
        b.h + '"/>' +
        '<line class="lifeline" x1="' + LABEL_W + '" y1="' + (b.y + LIFE_Y) + '" x2="' + svgWidth + '" y2="' +
        (b.y + LIFE_Y) + '"/>');
  });
  // the axis and its grid
  const ticks = axisTicks();
  const axisOut = [];
  for (const tk of ticks) {
    if (tk.cut) {
      out.push('<line class="grid cut-grid" x1="' + num(tk.x) + '" y1="0" x2="' + num(tk.x) + '" y2="' + H + '"/>');
      axisOut.push(
          '<g class="cut"><path d="M' + num(tk.x - 4) + ',' + AXIS_H + ' l3,-8 l2,4 l3,-8"/>' +
          (tk.text ? '<text x="' + num(tk.x) + '" y="27" text-anchor="middle">' + esc(tk.text) + '</text>' : '') +
          '</g>');
    } else {
      out.push('<line class="grid" x1="' + num(tk.x) + '" y1="0" x2="' + num(tk.x) + '" y2="' + H + '"/>');
      axisOut.push(
          '<g class="tick"><line x1="' + num(tk.x) + '" y1="2" x2="' + num(tk.x) + '" y2="' + AXIS_H + '"/>' +
          (tk.text ? '<text x="' + num(tk.x + 2) + '" y="13">' + esc(tk.text) + '</text>' : '') + '</g>');
    }
  }
  // the run's end
  const xe = xOfTime(runEnd, 'end');
  out.push('<line class="grid cut-grid" x1="' + num(xe) + '" y1="0" x2="' + num(xe) + '" y2="' + H + '"/>');

  // visible range of marks: x grows along the trace
  const xMin = LABEL_W - EDGE;
  const xMax = svgWidth + EDGE;
  let lo = 0;
  let hi = vis.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (xOf(vis[mid]) < xMin)
      lo = mid + 1;
    else
      hi = mid;
  }
  let end = lo;
  hi = vis.length;
  while (end < hi) {
    const mid = (end + hi) >> 1;
    if (xOf(vis[mid]) <= xMax)
      end = mid + 1;
    else
      hi = mid;
  }
  const inView = end - lo;
  const detail = inView <= DETAIL_LIMIT;

  // timers first, under the marks
  let drawnTimers = 0;
  if (detail || model.visTimers.length <= DETAIL_LIMIT) {
    model.visTimers.forEach((tm, n) => {
      if (drawTimer(tm, n, out)) drawnTimers++;
    });
  }
  density = null;
  if (detail) {
    drawn = {xs: [], tops: [], bots: [], at: 0, end: end - lo};
    for (let j = lo; j < end; j++) {
      const [top, bottom] = extentOf(vis[j]);
      drawn.xs.push(xOf(vis[j]));
      drawn.tops.push(top);
      drawn.bots.push(bottom);
    }
    for (let j = lo; j < end; j++) {
      const m = vis[j];
      drawn.at = j - lo;
      if (m.e.kind === 'message')
        drawMessage(m, drawn.xs[j - lo], out);
      else
        drawPointMark(m, drawn.xs[j - lo], out);
    }
  } else {
    drawDensity(lo, end, out);
  }
  const note = $('density-note');
  note.hidden = detail;
  if (!detail) {
    note.textContent = inView.toLocaleString('en') + ' marks in view: drawn as density (darker: more). ' +
        'Zoom in to see each mark; hover a stripe for what it holds.';
  }

  // the expectations' band
  if (model.bandH > 0) {
    out.push(
        '<rect class="label-bg" x="0" y="0" width="' + svgWidth + '" height="' + model.bandH +
        '" fill-opacity="0.6"/>');
    drawExpectations(out);
  }
  out.push('<g id="hilite"></g>');
  // lane names over everything at the left
  out.push(
      '<rect class="label-bg" x="0" y="0" width="' + LABEL_W + '" height="' + H + '"/>' +
      '<line class="label-rule" x1="' + LABEL_W + '" y1="0" x2="' + LABEL_W + '" y2="' + H + '"/>');
  if (model.bandH > 0) out.push('<text class="band-title" x="8" y="16">expectations</text>');
  for (const b of model.laneBoxes) out.push(laneLabel(b));

  plot.setAttribute('height', H);
  plot.setAttribute('viewBox', '0 0 ' + svgWidth + ' ' + H);
  plot.innerHTML = out.join('');
  axis.setAttribute('viewBox', '0 0 ' + svgWidth + ' ' + AXIS_H);
  axis.innerHTML = '<rect class="label-bg" x="0" y="0" width="' + LABEL_W + '" height="' + AXIS_H + '"/>' +
      '<text class="axis-title" x="8" y="15">time, ' + view.mode + '</text>' +
      (view.mode === 'compressed' ? '<text class="axis-title" x="8" y="29">\u2307 +30s: idle time cut</text>' : '') +
      '<line class="label-rule" x1="' + LABEL_W + '" y1="0" x2="' + LABEL_W + '" y2="' + AXIS_H + '"/>' +
      axisOut.join('');
  writeSummary(detail, drawnTimers, performance.now() - t0);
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
      const w = script.length * 5.9 + 8;
      s += '<g class="script-badge"><rect x="' + num(bx) + '" y="' + (y + 7) + '" width="' + num(w) +
          '" height="13" rx="3"/>' +
          '<text x="' + num(bx + 4) + '" y="' + (y + 17) + '">' + esc(script) + '</text></g>';
      bx += w + 4;
    }
  }
  return s + '</g>';
}

// Ticks: linear, at round times; compressed, at the moments, with cuts
// where idle time was shortened.
function axisTicks() {
  const ticks = [];
  const left = LABEL_W;
  const right = svgWidth;
  if (view.mode === 'linear') {
    const steps = [
      1,     2,     5,     10,     20,     50,     100,    200,     500,     1000,    2000,     5000,     10000,
      15000, 30000, 60000, 120000, 300000, 600000, 900000, 1800000, 3600000, 7200000, 18000000, 36000000, 86400000
    ];
    const step = steps.find((s) => s * view.k >= 90) || steps[steps.length - 1];
    const tFrom = Math.max(0, Math.ceil(timeOfU(view.u0) / step) * step);
    const tTo = view.u0 + (right - left) / view.k;
    for (let t = tFrom; t <= tTo; t += step) ticks.push({x: xOfU(t), text: fmtAxis(t)});
    return ticks;
  }
  let lastEnd = -Infinity;
  let lastCutEnd = -Infinity;
  const mo = model.moments;
  for (let n = 0; n < mo.length; n++) {
    const a = mo[n];
    const x = xOfU(a.u0);
    const xEnd = xOfU(a.u0 + a.w);
    if (xEnd < left - 200 || x > right) continue;
    const text = fmtAxis(a.t);
    if (x >= left && x > lastEnd + 6) {
      ticks.push({x, text});
      lastEnd = x + text.length * 6.2;
    }
    if (a.gap !== undefined && mo[n + 1].t - a.t >= 1000) {
      const gx = xOfU(a.u0 + a.w + a.gap / 2);
      if (gx < left || gx > right) continue;
      const idle = '+' + fmtAxis(mo[n + 1].t - a.t);
      const half = idle.length * 3 + 3;
      const fits = gx - half > lastCutEnd;
      if (fits) lastCutEnd = gx + half;
      ticks.push({x: gx, cut: true, text: fits ? idle : ''});
    }
  }
  return ticks;
}

function drawDensity(lo, end, out) {
  const buckets = new Map();  // lane|bucket -> {lane, b, n, engine, names}
  for (let j = lo; j < end; j++) {
    const m = model.vis[j];
    const b = Math.floor((xOf(m) - LABEL_W) / BUCKET);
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
  let max = 1;
  for (const k of buckets.values()) max = Math.max(max, k.n);
  density = [];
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
}

function writeSummary(detail, drawnTimers, ms) {
  const s = $('summary');
  const count = (sel) => plot.querySelectorAll(sel).length;
  const failedMark = plot.querySelector('.m-exp.failed rect');
  const values = {
    ready: 1,
    events: marks.length,
    messages: marks.filter((m) => m.e.kind === 'message').length,
    timers: timers.length,
    cancels: marks.filter((m) => m.e.kind === 'timer_cancelled').length,
    expectations: expects.length,
    failed: expects.filter((x) => !x.e.held).length,
    lanes: model.lanes.length,
    mode: view.mode,
    drawing: detail ? 'marks' : 'density',
    'drawn-messages': count('.m-msg'),
    'drawn-timers': drawnTimers,
    'drawn-cancels': count('.m-cancel'),
    'drawn-held': count('.m-exp.held'),
    'drawn-failed': count('.m-exp.failed'),
    'failed-color': failedMark ? getComputedStyle(failedMark).stroke : '',
    'render-ms': Math.round(ms * 10) / 10,
  };
  if (!s.hasAttribute('data-load-ms')) {
    // The first drawing: when the loaded page was complete.
    values['first-render-ms'] = values['render-ms'];
    values['script-start-ms'] = Math.round(scriptStart);
    values['load-ms'] = Math.round(performance.now());
  }
  for (const [key, value] of Object.entries(values)) s.setAttribute('data-' + key, String(value));
}

let pending = false;
function schedule() {
  if (pending) return;
  pending = true;
  requestAnimationFrame(() => {
    pending = false;
    render();
  });
}

// ---- hover details ----
const tip = $('tip');
function row(key, value) {
  return '<tr><td>' + esc(key) + '</td><td>' + esc(value) + '</td></tr>';
}
function fieldsTable(e, skip) {
  let s = '<table>';
  for (const [key, value] of Object.entries(e)) {
    if (skip.includes(key)) continue;
    s += row(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
  return s + '</table>';
}
function when(t) {
  return '<span class="when">' + esc(fmt(t)) + '</span> <span class="kind">(' + t + ' ms)</span>';
}
function eventTip(i) {
  const e = TRACE[i];
  let s = when(e.t) + ' <span class="kind">' + esc(e.kind) + '</span><div class="line">' + esc(e.text) + '</div>';
  if (cause[i] >= 0) s += '<div class="kind">inside: ' + esc(TRACE[cause[i]].text) + '</div>';
  return s + fieldsTable(e, ['t', 'kind', 'text']);
}
function timerTip(n) {
  const tm = model.visTimers[n];
  const e = tm.start.e;
  let s = when(tm.start.t) + ' <span class="kind">timer #' + esc(e.timer) + '</span><div class="line">' + esc(e.text) +
      '</div>';
  const ending = tm.how === 'fired' ? 'fired at ' + fmt(tm.end) :
      tm.how === 'cancelled'        ? 'cancelled at ' + fmt(tm.end) :
                                      'still pending when the run ended at ' + fmt(runEnd);
  s += '<table>' + row('ends', ending);
  if (e.repeating)
    s +=
        row('fired',
            tm.fires.length + ' times' + (tm.fires.length ? ', last at ' + fmt(tm.fires[tm.fires.length - 1].t) : ''));
  if (cause[tm.start.i] >= 0) s += row('scheduled inside', TRACE[cause[tm.start.i]].text);
  return s + '</table>';
}
function expectationLine(e) {
  return e.file + ':' + e.line + ':' + e.column + (e.held ? ': held: ' : ': FAILED: ') + e.name + '; ' + e.account;
}
function expectationTip(n) {
  const x = model.exps[n];
  const e = x.e;
  return '<span class="' + (e.held ? 'held">held' : 'failed">FAILED') + '</span> ' +
      (x.anytime         ? 'over the whole run' :
           x.lo === x.hi ? 'at ' + when(x.lo) :
                           'within ' + esc(fmt(x.lo)) + '..' + esc(fmt(x.hi))) +
      '<div class="line">' + esc(expectationLine(e)) + '</div>' +
      fieldsTable(e, ['t', 'depth', 'kind', 'from', 'from_id', 'to', 'to_id', 'data', 'text']);
}
function densityTip(n) {
  const k = density[n];
  const t0 = timeOfU(view.u0 + (k.b * BUCKET) / view.k);
  const t1 = timeOfU(view.u0 + ((k.b + 1) * BUCKET) / view.k);
  let s = '<span class="when">' + esc(fmt(Math.round(t0))) + '..' + esc(fmt(Math.round(t1))) + '</span> ' +
      '<span class="kind">' + k.n + ' marks at ' + esc(label(k.lane)) + '</span><table>';
  const list = Array.from(k.names.entries()).sort((a, b) => b[1] - a[1]).slice(0, 8);
  for (const [what, count] of list) s += row(what, '\u00d7' + count);
  return s + '</table>';
}
function highlight(x) {
  const g = plot.querySelector('#hilite');
  if (!g) return;
  if (!x) {
    g.innerHTML = '';
    return;
  }
  const [x0, x1] = expectationSpan(x, 6);
  g.innerHTML = '<rect class="hilite' + (x.e.held ? '' : ' failed') + '" x="' + num(x0) + '" y="0" width="' +
      num(x1 - x0) + '" height="' + model.height + '"/>';
}
plot.addEventListener('mousemove', (ev) => {
  if (drag) return;
  const target = ev.target.closest('[data-i],[data-t],[data-x],[data-b]');
  let html = '';
  let key = null;
  if (target) {
    if (target.hasAttribute('data-x')) {
      key = 'x' + target.getAttribute('data-x');
      html = expectationTip(+target.getAttribute('data-x'));
    } else if (target.hasAttribute('data-t')) {
      key = 't' + target.getAttribute('data-t');
      html = timerTip(+target.getAttribute('data-t'));
    } else if (target.hasAttribute('data-b')) {
      key = 'b' + target.getAttribute('data-b');
      html = densityTip(+target.getAttribute('data-b'));
    } else {
      key = 'i' + target.getAttribute('data-i');
      html = eventTip(+target.getAttribute('data-i'));
    }
  }
  if (!key) {
    hideTip();
    return;
  }
  if (key !== tipFor) {
    tipFor = key;
    tip.innerHTML = html;
    tip.hidden = false;
    highlight(key[0] === 'x' ? model.exps[+key.slice(1)] : null);
  }
  const pad = 14;
  const w = tip.offsetWidth;
  const h = tip.offsetHeight;
  let left = ev.clientX + pad;
  let top = ev.clientY + pad;
  if (left + w > window.innerWidth - 4) left = Math.max(4, ev.clientX - w - pad);
  if (top + h > window.innerHeight - 4) top = Math.max(4, ev.clientY - h - pad);
  tip.style.left = left + 'px';
  tip.style.top = top + 'px';
});
function hideTip() {
  if (tipFor === null && tip.hidden) return;
  tipFor = null;
  tip.hidden = true;
  highlight(null);
}
plot.addEventListener('mouseleave', hideTip);

// ---- zoom and pan ----
let drag = null;
function onWheel(ev) {
  ev.preventDefault();
  const rect = plot.getBoundingClientRect();
  const x = Math.max(LABEL_W, ev.clientX - rect.left);
  const unit = ev.deltaMode === 1 ? 16 : ev.deltaMode === 2 ? 400 : 1;
  if (ev.shiftKey || Math.abs(ev.deltaX) > Math.abs(ev.deltaY)) {
    const d = (Math.abs(ev.deltaX) > Math.abs(ev.deltaY) ? ev.deltaX : ev.deltaY) * unit;
    view.u0 += d / view.k;
    clampView();
    schedule();
  } else {
    zoomAt(Math.exp(-ev.deltaY * unit * 0.002), x);
  }
  hideTip();
}
plot.addEventListener('wheel', onWheel, {passive: false});
axis.addEventListener('wheel', onWheel, {passive: false});
plot.addEventListener('mousedown', (ev) => {
  if (ev.button !== 0) return;
  drag = {x: ev.clientX, u0: view.u0, moved: false};
  plot.classList.add('dragging');
  hideTip();
});
window.addEventListener('mousemove', (ev) => {
  if (!drag) return;
  const dx = ev.clientX - drag.x;
  if (Math.abs(dx) > 2) drag.moved = true;
  view.u0 = drag.u0 - dx / view.k;
  clampView();
  schedule();
});
window.addEventListener('mouseup', () => {
  drag = null;
  plot.classList.remove('dragging');
});
plot.addEventListener('dblclick', (ev) => {
  const rect = plot.getBoundingClientRect();
  zoomAt(ev.shiftKey ? 0.5 : 2, Math.max(LABEL_W, ev.clientX - rect.left));
});
const middle = () => LABEL_W + (svgWidth - LABEL_W) / 2;
$('zoom-in').addEventListener('click', () => zoomAt(2, middle()));
$('zoom-out').addEventListener('click', () => zoomAt(0.5, middle()));
$('zoom-fit').addEventListener('click', () => {
  fit();
  schedule();
});
window.addEventListener('keydown', (ev) => {
  if (ev.target instanceof HTMLInputElement || ev.ctrlKey || ev.metaKey || ev.altKey) return;
  const panBy = (svgWidth - LABEL_W) * 0.25 / view.k;
  if (ev.key === '+' || ev.key === '=')
    zoomAt(2, middle());
  else if (ev.key === '-')
    zoomAt(0.5, middle());
  else if (ev.key === '0') {
    fit();
    schedule();
  } else if (ev.key === 'ArrowLeft') {
    view.u0 -= panBy;
    clampView();
    schedule();
  } else if (ev.key === 'ArrowRight') {
    view.u0 += panBy;
    clampView();
    schedule();
  } else
    return;
  ev.preventDefault();
});
window.addEventListener('resize', schedule);

// Switching the axis keeps the same stretch of time in view.
function setMode(mode) {
  if (mode === view.mode) return;
  const t0 = timeOfU(view.u0);
  const t1 = timeOfU(view.u0 + (svgWidth - LABEL_W) / view.k);
  view.mode = mode;
  const u0 = uOfTime(t0, 'start');
  const u1 = uOfTime(t1, 'end');
  view.k = (svgWidth - LABEL_W) / Math.max(u1 - u0, 1e-3);
  view.u0 = u0;
  clampView();
  axisNote();
  render();
}
for (const radio of document.querySelectorAll('input[name="axis"]')) {
  radio.addEventListener('change', () => {
    if (radio.checked) setMode(radio.value);
  });
}
function axisNote() {
  $('axis-note').textContent = view.mode === 'compressed' ?
      'Compressed time axis: every moment gets room for each of its events, in trace order, and idle stretches are ' +
          'shortened (a 30-minute wait is only a few times wider than a 1 ms one). Dashed lines with \u2307 on the axis ' +
          'mark cuts, labelled with the time skipped. Choose "linear" for true proportions.' :
      'Linear time axis: widths are proportional to time. Events of the same millisecond are spread a few pixels ' +
          'apart, in trace order, as far as room allows.';
}

// ---- filters ----
function refilter(keepTimes) {
  const t0 = model ? timeOfU(view.u0) : 0;
  const t1 = model ? timeOfU(view.u0 + (svgWidth - LABEL_W) / view.k) : 0;
  buildModel();
  if (keepTimes) {
    const u0 = uOfTime(t0, 'start');
    view.k = (svgWidth - LABEL_W) / Math.max(uOfTime(t1, 'end') - u0, 1e-3);
    view.u0 = u0;
  }
  hideTip();
  render();
}
function checkbox(set, value, text, extra) {
  const li = document.createElement('li');
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.checked = set.has(value);
  input.addEventListener('change', () => {
    if (input.checked)
      set.add(value);
    else
      set.delete(value);
    refilter(true);
  });
  const lab = document.createElement('label');
  lab.append(input, ' ' + text);
  li.append(lab);
  if (extra) li.append(extra);
  input.dataset.value = String(value);
  return li;
}
function counterparts(id) {
  const ids = new Set([id]);
  for (const m of marks)
    if (m.lanes.includes(id))
      for (const other of m.lanes) ids.add(other);
  return ids;
}
function fillFilters() {
  const objects = $('objects-list');
  objects.innerHTML = '';
  for (const id of laneIds) {
    const n = marks.filter((m) => m.lanes.includes(id)).length;
    const only = document.createElement('span');
    only.className = 'only';
    only.textContent = 'only';
    only.addEventListener('click', () => {
      shown.objects = counterparts(id);
      fillFilters();
      refilter(true);
    });
    const info = objectInfo.get(id);
    const li = checkbox(
        shown.objects, id, label(id) + (info && info.scripts.length ? ' (' + info.scripts.join(', ') + ')' : ''), only);
    const count = document.createElement('span');
    count.className = 'count';
    count.textContent = ' ' + n;
    li.firstChild.append(count);
    objects.append(li);
  }
  const messages = $('messages-list');
  messages.innerHTML = '';
  const byCount =
      Array.from(messageNames.entries()).sort((a, b) => b[1].count - a[1].count || a[0].localeCompare(b[0]));
  for (const [key, v] of byCount) messages.append(checkbox(shown.messages, key, v.name + ' \u00d7' + v.count));
  const kinds = $('kinds-list');
  kinds.innerHTML = '';
  for (const g of groupsPresent) kinds.append(checkbox(shown.kinds, g, GROUP_NAMES[g]));
}
const allOf = {
  objects: () => laneIds,
  messages: () => Array.from(messageNames.keys()),
  kinds: () => groupsPresent
};
for (const button of document.querySelectorAll('[data-all],[data-none]')) {
  button.addEventListener('click', () => {
    const which = button.getAttribute('data-all') || button.getAttribute('data-none');
    shown[which] = new Set(button.hasAttribute('data-all') ? allOf[which]() : []);
    fillFilters();
    refilter(true);
  });
}

// ---- the header and the expectations' list ----
function fillHeader() {
  $('level-file').textContent = LEVEL.file;
  document.title = LEVEL.file + ' \u2014 tolvane-sim timeline';
  const verdict = $('verdict');
  if (result) {
    verdict.className = result.name;
    verdict.innerHTML = '<b>' + (result.name === 'passed' ? 'passed' : 'FAILED') + '</b>: ' + result.held + ' of ' +
        result.expectations + ' expectations held' +
        (result.problems ? '; ' + result.problems + ' problems in the run' : '') + '; the run ended at ' +
        esc(fmt(result.t)) + ' \u00b7 ' + marks.length.toLocaleString('en') + ' events';
  }
  const list = $('expectations-list');
  for (const x of expects) {
    const li = document.createElement('li');
    const e = x.e;
    li.className = e.held ? 'held' : 'failed';
    li.innerHTML = esc(e.file + ':' + e.line + ':' + e.column) + ': <span class="verdict">' +
        (e.held ? 'held' : 'FAILED') + '</span>: ' + esc(e.name) + '; ' + esc(e.account);
    li.title = x.anytime ? 'over the whole run' :
        x.lo === x.hi    ? 'at ' + fmt(x.lo) :
                           'within ' + fmt(x.lo) + '..' + fmt(x.hi);
    li.addEventListener('click', () => {
      if (!shown.kinds.has('expectations')) {
        shown.kinds.add('expectations');
        fillFilters();
        refilter(false);
      }
      showTimes(x.lo, x.hi);
      requestAnimationFrame(() => requestAnimationFrame(() => highlight(x)));
      $('timeline').scrollIntoView({block: 'nearest'});
    });
    list.append(li);
  }
  if (expects.length === 0) list.outerHTML = '<p class="hint">The level expects nothing.</p>';
}

// ---- start: drawn at once, so that the loaded page holds its marks ----
// The address may choose the view: #axis=linear&from=1000&to=5000 (ms).
const params = new URLSearchParams(location.hash.slice(1));
if (params.get('axis') === 'linear') {
  view.mode = 'linear';
  document.querySelector('input[name="axis"][value="linear"]').checked = true;
}
fillHeader();
fillFilters();
axisNote();
buildModel();
svgWidth = plot.clientWidth || 1000;
fit();
if (params.has('from') && params.has('to')) showTimes(Number(params.get('from')), Number(params.get('to')));
render();

// #selftest: hovers every drawn mark and checks what the details show,
// then hides and shows the most frequent message name; for the tests.
if (params.has('selftest')) {
  const summary = $('summary');
  let checked = 0;
  let ok = 0;
  for (const el of Array.from(plot.querySelectorAll('[data-i],[data-t],[data-x],[data-b]'))) {
    checked++;
    const r = el.getBoundingClientRect();
    el.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: r.left + 1, clientY: r.top + 1}));
    const shownText = tip.hidden ? '' : tip.textContent;
    let expected;
    if (el.hasAttribute('data-i'))
      expected = TRACE[+el.getAttribute('data-i')].text;
    else if (el.hasAttribute('data-t'))
      expected = model.visTimers[+el.getAttribute('data-t')].start.e.text;
    else if (el.hasAttribute('data-x'))
      expected = expectationLine(model.exps[+el.getAttribute('data-x')].e);
    else
      expected = 'marks at';
    if (shownText.includes(expected)) ok++;
    hideTip();
  }
  summary.setAttribute('data-hover-checked', String(checked));
  summary.setAttribute('data-hover-ok', String(ok));
  const top = Array.from(messageNames.entries()).sort((a, b) => b[1].count - a[1].count)[0];
  if (top) {
    const before = plot.querySelectorAll('.m-msg').length;
    const redraw = () => {
      buildModel();
      fit();
      render();
    };
    shown.messages.delete(top[0]);
    redraw();
    const hidden = plot.querySelectorAll('.m-msg').length;
    shown.messages.add(top[0]);
    redraw();
    summary.setAttribute('data-filter-hidden', top[1].name + ':' + (before - hidden) + '/' + top[1].count);
    summary.setAttribute(
        'data-filter-ok',
        String(before - hidden === top[1].count && plot.querySelectorAll('.m-msg').length === before ? 1 : 0));
  }
}

// #bench: times drawings at several zooms (for measuring big runs).
if (params.has('bench')) {
  const times = [];
  const time = (what) => {
    const t = performance.now();
    render();
    times.push(what + ':' + Math.round(performance.now() - t));
  };
  time('whole');
  for (const f of [8, 64, 512]) {
    fit();
    zoomAt(f, middle());
    time('x' + f);
  }
  setMode('linear');
  fit();
  time('linear-whole');
  zoomAt(64, middle());
  time('linear-x64');
  setMode('compressed');
  fit();
  render();
  $('summary').setAttribute('data-bench', times.join(' '));
}
})();
