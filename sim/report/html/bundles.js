// Marks drawn as one until opened: the engine's own "BeginScript" and "Sim"
// of one moment (at load, start and reload it sends them to every script, a
// comb of arrows across every lane), and several effects on one lane at one
// moment. Each bundle keeps its members for the details; a click opens it
// into its members, Escape closes them all again.

const ENGINE_MESSAGES = new Set(['beginscript', 'sim']);
const EFFECT_GROUPS = new Set(['properties', 'metaproperties', 'doors', 'sounds', 'effects']);
const opened = new Set();  // keys of the bundles shown as their members

// The bundle a mark goes into at its moment, or null.
function bundleKind(m) {
  if (m.e.kind === 'message' && m.e.from_id === 0 && ENGINE_MESSAGES.has(m.key)) return 'engine';
  if (EFFECT_GROUPS.has(m.group) && m.lanes.length === 1) return 'effects';
  return null;
}

// The visible marks as they are drawn, in trace order: a bundle stands at
// the place of its first member. An effect alone stays itself.
function gatherBundles(vis) {
  const items = [];
  const bundles = [];
  let open = new Map();  // kind and lane -> the bundle of the current moment
  let moment = null;
  for (const m of vis) {
    const kind = bundleKind(m);
    if (m.t !== moment) {
      moment = m.t;
      open = new Map();
    }
    const key = kind + '|' + (kind === 'engine' ? 0 : m.lanes[0]) + '@' + m.t;
    if (kind === null || opened.has(key)) {
      items.push(m);
      continue;
    }
    let bundle = open.get(key);
    if (!bundle) {
      bundle = {bundle: kind, key, t: m.t, lanes: kind === 'engine' ? [0] : m.lanes, members: [], n: -1};
      open.set(key, bundle);
      items.push(bundle);
    }
    bundle.members.push(m);
  }
  const drawn = items.map((it) => it.bundle === 'effects' && it.members.length === 1 ? it.members[0] : it);
  for (const it of drawn) {
    if (!it.bundle) continue;
    it.n = bundles.length;
    bundles.push(it);
  }
  return {items: drawn, bundles};
}

function openBundle(n) {
  opened.add(model.bundles[n].key);
  refilter(true);
}
window.addEventListener('keydown', (ev) => {
  if (ev.key !== 'Escape' || opened.size === 0) return;
  opened.clear();
  refilter(true);
});
