// The run as the page reads it: the level's objects and the `--json` lines
// that tolvane-sim embedded, turned into marks, timers and lanes once.

const $ = (id) => document.getElementById(id);
const esc = (s) => String(s).replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const num = (x) => Math.round(x * 10) / 10;

// ---- times, written as the text output writes them ----
// Past a minute, minutes and the rest apart: "12min 30s", not "750s". The
// axis, the marks and the hover all write times with this.
function fmt(ms) {
  if (ms < 0) return '-' + fmt(-ms);
  if (ms < 1000) return ms + 'ms';
  if (ms % 60000 === 0) return ms / 60000 + 'min';
  if (ms > 60000) return Math.floor(ms / 60000) + 'min ' + fmt(ms % 60000);
  let text = String(Math.floor(ms / 1000));
  const rest = ms % 1000;
  if (rest !== 0) text += '.' + String(1000 + rest).slice(1).replace(/0+$/, '');
  return text + 's';
}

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

const result = TRACE.find((e) => e.kind === 'result') || null;
const expects = [];  // {e, i, lo, hi, anytime}
const marks = [];    // one per drawn event, in trace order
const cause = [];    // trace index -> the event it happened inside, or -1
{
  const lastAtDepth = [];
  TRACE.forEach((e, i) => {
    cause[i] = -1;
    if (e.kind === 'expect') {
      const window = e.window || [0, null];
      expects.push({e, i, lo: window[0], hi: window[1], anytime: !e.window});
      return;
    }
    // The summary's lines: the timer bars already run on to the end.
    if (e.kind === 'result' || e.kind === 'pending_timer') return;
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
}
const runEnd = result ? result.t : marks.reduce((t, m) => Math.max(t, m.t), 0);
for (const x of expects)
  if (x.hi === null) x.hi = runEnd;
const domainEnd = expects.reduce((t, x) => Math.max(t, x.hi), runEnd);

// ---- timers: from scheduling to firing, cancelling or the run's end ----
const timers = [];
{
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
}

// ---- lanes: the engine first, then the level's objects in its order ----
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

const messageNames = new Map();  // key -> {name, count}
for (const m of marks) {
  if (m.e.kind !== 'message') continue;
  if (!messageNames.has(m.key)) messageNames.set(m.key, {name: m.e.name, count: 0});
  messageNames.get(m.key).count++;
}
const groupsPresent = Object.keys(GROUP_NAMES)
                          .filter((g) => g === 'expectations' ? expects.length > 0 : marks.some((m) => m.group === g));
