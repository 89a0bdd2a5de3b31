// The time axis. Compressed: u runs over moments (SLOT per event of the
// moment) and idle gaps shortened to a logarithm of their length. Linear: u
// is the time in ms, and events of one ms are spread by a few px. Screen x
// is LABEL_W + (u - view.u0) * view.k.

const LABEL_W = 210;  // the lanes' names
const LANE_H = 40;    // a lane without timers
const HEADER_H = 22;  // the header of an opened group
const LIFE_Y = 18;    // the lane's line, from its top
const TIMER_Y = 29;   // the first row of timer bars
const TIMER_ROW = 7;
const EXP_ROW = 18;  // a row of the expectations' band
const SLOT = 16;     // compressed axis: room per event of one moment
const SPREAD = 7;    // linear axis: spacing of events of one ms
const AXIS_H = 36;

let model = null;        // what the filters leave, laid out on the axis
const plot = $('plot');  // the lanes and their marks
const axis = $('axis');  // the time axis above them

// Builds what the filters leave: the rows of lanes (folded or not), the
// visible marks and bundles, each with its moment and its place in it, timer
// rows and expectation rows.
function buildModel() {
  const rows = foldRows(laneIds.filter(laneShown));
  const laneIndex = new Map();  // lane -> the row it is drawn in
  rows.forEach((r, n) => {
    for (const id of r.ids) laneIndex.set(id, n);
  });
  const {items: vis, bundles} = gatherBundles(marks.filter(visibleMark), laneIndex, rows);
  // Moments: the distinct times of visible marks and of expectations.
  const times = new Map();
  for (const m of vis) times.set(m.t, (times.get(m.t) || 0) + 1);
  const exps = !shown.kinds.has('expectations') ? [] : shown.failedOnly ? expects.filter((x) => !x.e.held) : expects;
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
    for (const member of m.members || []) {
      member.mi = m.mi;
      member.seq = m.seq;
    }
  }
  // Timer bars per row, packed by time; in a folded group, timers that run
  // alike (scheduled, and ended the same way, at the same moments) are one
  // bar with their count.
  const visTimers = [];
  const alike = new Map();
  for (const tm of timers) {
    if (!visibleMark(tm.start)) continue;
    tm.count = 1;
    const row = laneIndex.get(tm.lane);
    if (rows[row].group) {
      const key = row + '|' + tm.start.t + '|' + tm.end + '|' + tm.how;
      if (alike.has(key)) {
        alike.get(key).count++;
        continue;
      }
      alike.set(key, tm);
    }
    visTimers.push(tm);
  }
  const barsOfRow = new Map();
  for (const tm of visTimers) {
    const row = laneIndex.get(tm.lane);
    const bars = barsOfRow.get(row) || [];
    let r = bars.findIndex((end) => end <= tm.start.t);
    if (r < 0) {
      r = bars.length;
      bars.push(0);
    }
    bars[r] = tm.end;
    tm.row = r;
    barsOfRow.set(row, bars);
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
  const laneBoxes = rows.map((r, n) => {
    const bars = (barsOfRow.get(n) || []).length;
    const h = r.header ? HEADER_H : LANE_H + Math.max(0, bars - 1) * TIMER_ROW + (bars > 0 ? 4 : 0);
    const box = {row: r, y, h};
    y += h;
    return box;
  });
  model = {vis, bundles, rows, laneIndex, laneBoxes, moments, uEnd: u, visTimers, exps, bandH, height: y + 6};
}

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
// Linear: px between events of each moment, for the current zoom.
function spreadOfMoments() {
  const mo = model.moments;
  return mo.map((a, n) => {
    if (a.n <= 1) return 0;
    const room = n + 1 < mo.length ? (mo[n + 1].t - a.t) * view.k - 6 : Infinity;
    return Math.max(0, Math.min(SPREAD, room / a.n));
  });
}
const xOfU = (u) => LABEL_W + (u - view.u0) * view.k;
function xOf(m) {
  if (view.mode === 'linear') return xOfU(m.t) + m.seq * view.spread[m.mi];
  const mo = model.moments[m.mi];
  return xOfU(mo.u0 + m.seq * SLOT + SLOT / 2);
}
const xOfTime = (t, edge) => xOfU(uOfTime(t, edge));
// The whole run's length in u.
function uSpan() {
  return view.mode === 'linear' ? Math.max(domainEnd, 1) : Math.max(model.uEnd, 1);
}

// Ticks: linear, at round times; compressed, at the moments where
// something happened (not at the bounds of expectations), with cuts where
// idle time was shortened.
function axisTicks() {
  const ticks = [];
  const left = LABEL_W;
  const right = view.width;
  if (view.mode === 'linear') {
    const steps = [
      1,     2,     5,     10,     20,     50,     100,    200,     500,     1000,    2000,     5000,     10000,
      15000, 30000, 60000, 120000, 300000, 600000, 900000, 1800000, 3600000, 7200000, 18000000, 36000000, 86400000
    ];
    const step = steps.find((s) => s * view.k >= 90) || steps[steps.length - 1];
    const tFrom = Math.max(0, Math.ceil(timeOfU(view.u0) / step) * step);
    const tTo = view.u0 + (right - left) / view.k;
    for (let t = tFrom; t <= tTo; t += step) ticks.push({x: xOfU(t), text: fmt(t)});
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
    const text = fmt(a.t);
    if (a.n > 0 && x >= left && x > lastEnd + 6) {
      ticks.push({x, text, t: a.t});
      lastEnd = x + 2 + measure(text, 'normal', 11);
    }
    if (a.gap !== undefined && mo[n + 1].t - a.t >= 1000) {
      const gx = xOfU(a.u0 + a.w + a.gap / 2);
      if (gx < left || gx > right) continue;
      const idle = '+' + fmt(mo[n + 1].t - a.t);
      const half = measure(idle, 'normal', 10) / 2 + 3;
      const fits = gx - half > lastCutEnd;
      if (fits) lastCutEnd = gx + half;
      ticks.push({x: gx, cut: true, text: fits ? idle : ''});
    }
  }
  return ticks;
}
