// Marks drawn as one until opened: the engine's own "BeginScript" and "Sim"
// of one moment (at load, start and reload it sends them to every script, a
// comb of arrows across every lane), several effects on one lane at one
// moment, and, where lanes are folded into groups, the messages of one name
// and the links of one flavor made or destroyed between the same two rows at
// one moment. Each bundle keeps its members for the details; a click opens
// it into its members, Escape closes them all again.

const ENGINE_MESSAGES = new Set(['beginscript', 'sim']);
const EFFECT_GROUPS = new Set(['properties', 'metaproperties', 'doors', 'sounds', 'effects']);
// Marks summed between folded rows, by kind.
const SUMMED = {
  message: 'messages',
  link_created: 'links',
  link_destroyed: 'links'
};
const opened = new Set();  // keys of the bundles shown as their members

// The bundle a mark goes into at its moment, with the bundle's key, or null.
function bundleOf(m, laneIndex, rows) {
  const rowKey = (id) => rows[laneIndex.get(id)].key;
  if (m.e.kind === 'message' && m.e.from_id === 0 && ENGINE_MESSAGES.has(m.key)) return ['engine', 'engine@' + m.t];
  if (EFFECT_GROUPS.has(m.group) && m.lanes.length === 1)
    return ['effects', 'effects|' + rowKey(m.lanes[0]) + '@' + m.t];
  const summed = SUMMED[m.e.kind];
  if (summed && m.lanes.some((id) => rows[laneIndex.get(id)].group)) {
    const ends = rowKey(m.e.from_id) + '>' + rowKey(m.e.to_id);
    return [summed, m.e.kind + '|' + ends + '|' + m.e.name.toLowerCase() + '@' + m.t];
  }
  return null;
}

// The visible marks as they are drawn, in trace order: a bundle stands at
// the place of its first member. An effect, message or link alone stays itself.
function gatherBundles(vis, laneIndex, rows) {
  const items = [];
  const bundles = [];
  let open = new Map();  // key -> the bundle of the current moment
  let moment = null;
  for (const m of vis) {
    const found = bundleOf(m, laneIndex, rows);
    if (m.t !== moment) {
      moment = m.t;
      open = new Map();
    }
    if (found === null || opened.has(found[1])) {
      items.push(m);
      continue;
    }
    const [kind, key] = found;
    let bundle = open.get(key);
    if (!bundle) {
      bundle = {bundle: kind, key, t: m.t, e: m.e, lanes: kind === 'engine' ? [0] : m.lanes, members: [], n: -1};
      open.set(key, bundle);
      items.push(bundle);
    }
    bundle.members.push(m);
  }
  const drawn = items.map((it) => it.bundle && it.bundle !== 'engine' && it.members.length === 1 ? it.members[0] : it);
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
